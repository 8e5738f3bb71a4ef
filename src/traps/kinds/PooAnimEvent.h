#pragma once
// Relay on the animated model: the poo trap's attack event pushes the enemies around it away.

#include "traps/kinds/PooTrap.h"
#include "traps/kinds/TrapRelay.h"

namespace tl {

class PooAnimEvent : public TrapRelay<PooTrap> {
public:
    void OnAttack() {
        if (PooTrap* trap = FindTrap()) trap->Explode();
    }

    static void Reflect(TypeBuilder<PooAnimEvent>& t) { t.Method("OnAttack", &PooAnimEvent::OnAttack); }
};

} // namespace tl
