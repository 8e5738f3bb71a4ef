/*
 * Passes the shot clip's beam-start, beam-end and attack-end events to the gun found among this
 * object's parents; with no gun found, the event is dropped.
 */
#include "traps/kinds/LazerGunAnimEvent.h"

#include "platform/scene/SceneObject.h"
#include "traps/kinds/LazerGunTrap.h"

namespace tl {

void LazerGunAnimEvent::OnStart() {
    _trap = Object().FindInParents<LazerGunTrap>();
}

LazerGunTrap* LazerGunAnimEvent::FindTrap() {
    // Fills an empty reference on demand, so an early event can still reach the gun.
    if (!_trap) _trap = Object().FindInParents<LazerGunTrap>();
    return _trap.Get();
}

void LazerGunAnimEvent::Reflect(TypeBuilder<LazerGunAnimEvent>& t) {
    t.Method("OnEffectStart", &LazerGunAnimEvent::OnEffectStart)
        .Method("OnEffectFinished", &LazerGunAnimEvent::OnEffectFinished)
        .Method("OnAttackFinished", &LazerGunAnimEvent::OnAttackFinished);
}

void LazerGunAnimEvent::OnEffectStart() {
    if (LazerGunTrap* trap = FindTrap()) trap->StartEffect();
}

void LazerGunAnimEvent::OnEffectFinished() {
    if (LazerGunTrap* trap = FindTrap()) trap->StopEffect();
}

// Closes the round, and through RechargeAttack also stops a beam that is still on.
void LazerGunAnimEvent::OnAttackFinished() {
    if (LazerGunTrap* trap = FindTrap()) trap->RechargeAttack();
}

} // namespace tl
