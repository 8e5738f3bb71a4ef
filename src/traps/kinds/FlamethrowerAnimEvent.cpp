/*
 * Hands the burst clip's end event to the flamethrower found among this object's parents, whose
 * RechargeAttack then restarts the cycle; with no such trap the event does nothing.
 */
#include "traps/kinds/FlamethrowerAnimEvent.h"

#include "platform/scene/SceneObject.h"
#include "traps/kinds/FlamethrowerTrap.h"

namespace tl {

void FlamethrowerAnimEvent::OnStart() {
    _trap = Object().FindInParents<FlamethrowerTrap>();
}

FlamethrowerTrap* FlamethrowerAnimEvent::FindTrap() {
    // Looks again while the reference is empty, so an event does not depend on OnStart having run.
    if (!_trap) _trap = Object().FindInParents<FlamethrowerTrap>();
    return _trap.Get();
}

void FlamethrowerAnimEvent::Reflect(TypeBuilder<FlamethrowerAnimEvent>& t) {
    t.Method("OnAttackFinished", &FlamethrowerAnimEvent::OnAttackFinished)
        .Method("OnEffectStart", &FlamethrowerAnimEvent::OnEffectStart);
}

void FlamethrowerAnimEvent::OnAttackFinished() {
    if (FlamethrowerTrap* trap = FindTrap()) trap->RechargeAttack();
}

} // namespace tl
