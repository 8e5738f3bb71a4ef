/*
 * Links the animated bat model to the trap above it: the trap is looked up at start and again on
 * an event if the reference is empty, and an end event that finds no trap is dropped.
 */
#include "traps/kinds/BaseballBatAnimEvent.h"

#include "platform/scene/SceneObject.h"
#include "traps/kinds/BaseballBatTrap.h"

namespace tl {

void BaseballBatAnimEvent::OnStart() {
    _trap = Object().FindInParents<BaseballBatTrap>();
}

BaseballBatTrap* BaseballBatAnimEvent::FindTrap() {
    if (!_trap) _trap = Object().FindInParents<BaseballBatTrap>();
    return _trap.Get();
}

void BaseballBatAnimEvent::Reflect(TypeBuilder<BaseballBatAnimEvent>& t) {
    t.Method("OnAttackFinished", &BaseballBatAnimEvent::OnAttackFinished)
        .Method("OnAttack", &BaseballBatAnimEvent::OnAttack);
}

void BaseballBatAnimEvent::OnAttackFinished() {
    if (BaseballBatTrap* trap = FindTrap()) trap->RechargeAttack();
}

} // namespace tl
