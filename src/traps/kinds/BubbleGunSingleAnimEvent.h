#pragma once
// Relay on the animated model: the single bubble gun's shot event launches a bubble from its muzzle.

#include "traps/kinds/BubbleGunTrap.h"
#include "traps/kinds/TrapRelay.h"

namespace tl {

class BubbleGunSingleAnimEvent : public TrapRelay<BubbleGunTrap> {
public:
    void OnAttack() {
        if (BubbleGunTrap* trap = FindTrap()) trap->LaunchBubbleSingle();
    }

    static void Reflect(TypeBuilder<BubbleGunSingleAnimEvent>& t) {
        t.Method("OnAttack", &BubbleGunSingleAnimEvent::OnAttack);
    }
};

} // namespace tl
