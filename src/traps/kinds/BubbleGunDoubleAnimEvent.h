#pragma once
// Relay on the animated model: the double bubble gun's shot events launch bubbles from the left and the right
// muzzle.

#include "traps/kinds/BubbleGunTrap.h"
#include "traps/kinds/TrapRelay.h"

namespace tl {

class BubbleGunDoubleAnimEvent : public TrapRelay<BubbleGunTrap> {
public:
    void OnAttackLeft() {
        if (BubbleGunTrap* trap = FindTrap()) trap->LaunchBubbleLeft();
    }
    void OnAttackRight() {
        if (BubbleGunTrap* trap = FindTrap()) trap->LaunchBubbleRight();
    }

    static void Reflect(TypeBuilder<BubbleGunDoubleAnimEvent>& t) {
        t.Method("OnAttackLeft", &BubbleGunDoubleAnimEvent::OnAttackLeft)
            .Method("OnAttackRight", &BubbleGunDoubleAnimEvent::OnAttackRight);
    }
};

} // namespace tl
