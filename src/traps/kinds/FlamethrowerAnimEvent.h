#pragma once
// Relay on the animated flamethrower: the burst clip's end event restarts the trap's cycle.

#include "traps/kinds/FlamethrowerTrap.h"
#include "traps/kinds/TrapRelay.h"

namespace tl {

class FlamethrowerAnimEvent : public TrapRelay<FlamethrowerTrap> {
public:
    void OnAttackFinished() {
        if (FlamethrowerTrap* trap = FindTrap()) trap->RechargeAttack();
    }
    // The clip also marks the flame's start; the trap lights the flame itself with the trigger.
    void OnEffectStart() {}

    static void Reflect(TypeBuilder<FlamethrowerAnimEvent>& t) {
        t.Method("OnAttackFinished", &FlamethrowerAnimEvent::OnAttackFinished)
            .Method("OnEffectStart", &FlamethrowerAnimEvent::OnEffectStart);
    }
};

} // namespace tl
