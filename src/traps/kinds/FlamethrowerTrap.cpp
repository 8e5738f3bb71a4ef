/*
 * One pass of Recharging leads from the end of a burst to the next one: flame off, collider off,
 * wait, trigger and flame on, collider on. The pass then ends with both still on, and they stay so
 * until RechargeAttack starts another. OnTrapAppeared enters the same pass from the top, so the
 * first burst also comes after the full wait. The two setter helpers touch only the parts of the
 * current form.
 */
#include "traps/kinds/FlamethrowerTrap.h"

#include "platform/animation/Animator.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "traps/kinds/TrapParts.h"

namespace tl {

using namespace TrapParts;

void FlamethrowerTrap::Reflect(TypeBuilder<FlamethrowerTrap>& t) {
    t.Field("_attackDelay", &FlamethrowerTrap::_attackDelay)
        .Min(0)
        .Field("_animator", &FlamethrowerTrap::_animator)
        .Required()
        .Field("_flameEffect", &FlamethrowerTrap::_flameEffect)
        .Required()
        .Field("_attackCollider", &FlamethrowerTrap::_attackCollider)
        .Required()
        .Field("_defaultModel1", &FlamethrowerTrap::_defaultModel1)
        .Required()
        .Field("_defaultModel2", &FlamethrowerTrap::_defaultModel2)
        .Required()
        .Field("_upgradedModel1", &FlamethrowerTrap::_upgradedModel1)
        .Required()
        .Field("_upgradedModel2", &FlamethrowerTrap::_upgradedModel2)
        .Required()
        .Field("_upgradedEffectLeft", &FlamethrowerTrap::_upgradedEffectLeft)
        .Required()
        .Field("_upgradedEffectRight", &FlamethrowerTrap::_upgradedEffectRight)
        .Required()
        .Field("_upgradedColliderLeft", &FlamethrowerTrap::_upgradedColliderLeft)
        .Required()
        .Field("_upgradedColliderRight", &FlamethrowerTrap::_upgradedColliderRight)
        .Required()
        .Method("RechargeAttack", &FlamethrowerTrap::RechargeAttack);
}

FlamethrowerTrap::FlamethrowerTrap()
    : _recharging(std::make_unique<CustomCoroutine<>>(*this, [this] { return Recharging(); })) {}

FlamethrowerTrap::~FlamethrowerTrap() = default;

void FlamethrowerTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    // All three colliders go off before the early return, for both forms. SetCollidersEnabled
    // later handles only those of the current form, so the others would otherwise keep their
    // authored state.
    SetColliderEnabled(_attackCollider, false);
    SetColliderEnabled(_upgradedColliderLeft, false);
    SetColliderEnabled(_upgradedColliderRight, false);
    if (!fullyUpgraded) return;
    SetActive(_defaultModel1, false);
    SetActive(_defaultModel2, false);
    SetActive(_upgradedModel1, true);
    SetActive(_upgradedModel2, true);
}

void FlamethrowerTrap::OnTrapAppeared() {
    _recharging->Start();
}

void FlamethrowerTrap::UpgradeSpeed(int upgradeLevel) {
    // Scales all three waits of a pass. With the default delay of 1 and a multiplier of 0.5 they
    // shrink from 0.15, 1 and 0.25 to 0.075, 0.5 and 0.125 seconds. A wait already running keeps
    // its length, but the ones after it use the new value.
    _delayMult = SpeedPreset().Shrinking(upgradeLevel);
}

void FlamethrowerTrap::RechargeAttack() {
    _recharging->Start();
}

void FlamethrowerTrap::SetCollidersEnabled(bool enabled) {
    if (_fullyUpgraded) {
        SetColliderEnabled(_upgradedColliderLeft, enabled);
        SetColliderEnabled(_upgradedColliderRight, enabled);
    } else {
        SetColliderEnabled(_attackCollider, enabled);
    }
}

void FlamethrowerTrap::SetFlamesPlaying(bool playing) {
    if (_fullyUpgraded) {
        SetPlaying(_upgradedEffectLeft, playing);
        SetPlaying(_upgradedEffectRight, playing);
    } else {
        SetPlaying(_flameEffect, playing);
    }
}

// The flame burns harmlessly for a moment before the collider goes live and keeps hurting for a
// moment after the burst; those two short waits are real time, the recharge is game time.
Routine FlamethrowerTrap::Recharging() {
    SetFlamesPlaying(false);
    co_await RealSeconds{_delayMult * EXTINGUISH_DELAY};
    SetCollidersEnabled(false);
    co_await GameSeconds{_attackDelay * _delayMult};
    _animator->SetTrigger(ATTACK_TRIGGER);
    PlayAttackSound();
    SetFlamesPlaying(true);
    // The burst clip has to last longer than this wait: its end event restarts the routine, and
    // the collider would then not go live for that burst.
    co_await RealSeconds{_delayMult * IGNITION_DELAY};
    SetCollidersEnabled(true);
}

} // namespace tl
