#pragma once
// Relay on the animated lazer gun: the shot clip's events start and stop the beam and recharge.

#include "traps/kinds/LazerGunTrap.h"
#include "traps/kinds/TrapRelay.h"

namespace tl {

class LazerGunAnimEvent : public TrapRelay<LazerGunTrap> {
public:
    void OnEffectStart() {
        if (LazerGunTrap* trap = FindTrap()) trap->StartEffect();
    }
    void OnEffectFinished() {
        if (LazerGunTrap* trap = FindTrap()) trap->StopEffect();
    }
    void OnAttackFinished() {
        if (LazerGunTrap* trap = FindTrap()) trap->RechargeAttack();
    }

    static void Reflect(TypeBuilder<LazerGunAnimEvent>& t) {
        t.Method("OnEffectStart", &LazerGunAnimEvent::OnEffectStart)
            .Method("OnEffectFinished", &LazerGunAnimEvent::OnEffectFinished)
            .Method("OnAttackFinished", &LazerGunAnimEvent::OnAttackFinished);
    }
};

} // namespace tl
