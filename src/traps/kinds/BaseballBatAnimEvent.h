#pragma once
// Relay on the animated bat model: the swing clip's end event recharges the bat trap above it.

#include "traps/kinds/BaseballBatTrap.h"
#include "traps/kinds/TrapRelay.h"

namespace tl {

class BaseballBatAnimEvent : public TrapRelay<BaseballBatTrap> {
public:
    void OnAttackFinished() {
        if (BaseballBatTrap* trap = FindTrap()) trap->RechargeAttack();
    }
    // The clip also marks the moment of the hit; the collider is already live for the swing.
    void OnAttack() {}

    static void Reflect(TypeBuilder<BaseballBatAnimEvent>& t) {
        t.Method("OnAttackFinished", &BaseballBatAnimEvent::OnAttackFinished)
            .Method("OnAttack", &BaseballBatAnimEvent::OnAttack);
    }
};

} // namespace tl
