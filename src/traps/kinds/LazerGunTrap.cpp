/*
 * Runs the gun's shot cycle, half on a timed wait here and half on events from the shot clip.
 * Recharging waits once and sets the attack trigger; the clip's events then call StartEffect,
 * StopEffect and RechargeAttack, and only that last call starts the next wait. _beamOn links these
 * steps, telling RechargeAttack whether a beam still has to be stopped.
 */
#include "traps/kinds/LazerGunTrap.h"

#include "platform/animation/Animator.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "traps/kinds/TrapParts.h"

namespace tl {

using namespace TrapParts;

void LazerGunTrap::Reflect(TypeBuilder<LazerGunTrap>& t) {
    t.Field("_attackDelay", &LazerGunTrap::_attackDelay)
        .Min(0)
        .Field("_effect", &LazerGunTrap::_effect)
        .Required()
        .Field("_animator", &LazerGunTrap::_animator)
        .Required()
        .Field("_lazerCollider", &LazerGunTrap::_lazerCollider)
        .Required()
        .Field("_defaultModel1", &LazerGunTrap::_defaultModel1)
        .Required()
        .Field("_defaultModel2", &LazerGunTrap::_defaultModel2)
        .Required()
        .Field("_defaultModel3", &LazerGunTrap::_defaultModel3)
        .Required()
        .Field("_upgradedModel1", &LazerGunTrap::_upgradedModel1)
        .Required()
        .Field("_upgradedModel2", &LazerGunTrap::_upgradedModel2)
        .Required()
        .Field("_upgradedModel3", &LazerGunTrap::_upgradedModel3)
        .Required()
        .Field("_upgradedEffectLeft", &LazerGunTrap::_upgradedEffectLeft)
        .Required()
        .Field("_upgradedEffectRight", &LazerGunTrap::_upgradedEffectRight)
        .Required()
        .Field("_upgradedLazerCollider", &LazerGunTrap::_upgradedLazerCollider)
        .Required()
        .Method("RechargeAttack", &LazerGunTrap::RechargeAttack)
        .Method("StartEffect", &LazerGunTrap::StartEffect)
        .Method("StopEffect", &LazerGunTrap::StopEffect);
}

// The wrapper holds a factory and not a routine: each call of the lambda makes a new Recharging,
// which matters because one run covers a single shot. The captured pointer stays valid as the trap
// owns the wrapper.
LazerGunTrap::LazerGunTrap()
    : _recharging(std::make_unique<CustomCoroutine<>>(*this, [this] { return Recharging(); })) {}

LazerGunTrap::~LazerGunTrap() = default;

void LazerGunTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    SetActive(_defaultModel1, false);
    SetActive(_defaultModel2, false);
    SetActive(_defaultModel3, false);
    SetActive(_upgradedModel1, true);
    SetActive(_upgradedModel2, true);
    SetActive(_upgradedModel3, true);
}

void LazerGunTrap::OnTrapAppeared() {
    _recharging->Start();
}

// Replaces the multiplier instead of adding to the last one. Recharging reads it as its wait
// begins, so an upgrade in the middle of a wait counts from the next one.
void LazerGunTrap::UpgradeSpeed(int upgradeLevel) {
    _delayMult = SpeedPreset().Shrinking(upgradeLevel);
}

void LazerGunTrap::RechargeAttack() {
    // A shot animation without its beam-end event would leave the beam burning through the
    // recharge; the beam never outlives its attack.
    if (_beamOn) StopEffect();
    _recharging->Start();
}

// The form is looked up again in StopEffect, so it must not change while the beam is on: the stop
// would then go to the other form's effect and collider.
void LazerGunTrap::StartEffect() {
    if (_fullyUpgraded) {
        SetPlaying(_upgradedEffectLeft, true);
        SetPlaying(_upgradedEffectRight, true);
        SetColliderEnabled(_upgradedLazerCollider, true);
    } else {
        SetPlaying(_effect, true);
        SetColliderEnabled(_lazerCollider, true);
    }
    _beamOn = true;
}

void LazerGunTrap::StopEffect() {
    if (_fullyUpgraded) {
        SetPlaying(_upgradedEffectLeft, false);
        SetPlaying(_upgradedEffectRight, false);
        SetColliderEnabled(_upgradedLazerCollider, false);
    } else {
        SetPlaying(_effect, false);
        SetColliderEnabled(_lazerCollider, false);
    }
    // After a clip that sent its beam-end event this is already false when RechargeAttack looks,
    // so the stop does not run twice.
    _beamOn = false;
}

Routine LazerGunTrap::Recharging() {
    // With the default delay of 1 second and a multiplier of 0.5 the gun waits half a second.
    co_await GameSeconds{_attackDelay * _delayMult};
    _animator->SetTrigger(ATTACK_TRIGGER);
    // The sound goes with the trigger, not with the beam, which starts later at the clip's own
    // event.
    PlayAttackSound();
}

} // namespace tl
