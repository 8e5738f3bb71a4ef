/*
 * The swing cycle is shared between one coroutine and the animation. OnTrapAppeared switches the
 * colliders off and starts Recharging, which waits, fires the trigger, switches on the parts of
 * the current form and then ends. The coroutine does not loop: the next round begins when
 * RechargeAttack is called, which switches the same parts off and starts the wait again. Both
 * halves choose their parts by _fullyUpgraded, so the form must not change between them, or the
 * parts of the other form stay live.
 */
#include "traps/kinds/BaseballBatTrap.h"

#include "platform/animation/Animator.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Check.h"
#include "platform/scene/SceneObject.h"
#include "traps/kinds/TrapParts.h"

namespace tl {

using namespace TrapParts;

void BaseballBatTrap::Reflect(TypeBuilder<BaseballBatTrap>& t) {
    t.Field("_attackDelay", &BaseballBatTrap::_attackDelay)
        .Min(0)
        .Field("_bbCollider", &BaseballBatTrap::_bbCollider)
        .Required()
        .Field("_bbEffect", &BaseballBatTrap::_bbEffect)
        .Required()
        .Field("_bbAnimator", &BaseballBatTrap::_bbAnimator)
        .Required()
        .Field("_bbAnimatorDouble", &BaseballBatTrap::_bbAnimatorDouble)
        .Required()
        .Field("_bbColliderLeft", &BaseballBatTrap::_bbColliderLeft)
        .Required()
        .Field("_bbColliderRight", &BaseballBatTrap::_bbColliderRight)
        .Required()
        .Field("_bbEffectLeft", &BaseballBatTrap::_bbEffectLeft)
        .Required()
        .Field("_bbEffectRight", &BaseballBatTrap::_bbEffectRight)
        .Required()
        .Method("RechargeAttack", &BaseballBatTrap::RechargeAttack);
}

// The lambda captures this, so the wrapper is owned by the trap and must not outlive it.
BaseballBatTrap::BaseballBatTrap()
    : _recharging(std::make_unique<CustomCoroutine<>>(*this, [this] { return Recharging(); })) {}

BaseballBatTrap::~BaseballBatTrap() = default;

Animator* BaseballBatTrap::CurrentAnimator() const {
    return _fullyUpgraded ? _bbAnimatorDouble.Get() : _bbAnimator.Get();
}

// The bats are swapped for the upgraded form only. A later call with false does not swap them back
// here.
void BaseballBatTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    Animator* single = _bbAnimator.Get();
    TL_CHECK(single, "_bbAnimator is not set");
    single->Object().SetActive(false);
    Animator* twin = _bbAnimatorDouble.Get();
    TL_CHECK(twin, "_bbAnimatorDouble is not set");
    twin->Object().SetActive(true);
}

void BaseballBatTrap::OnTrapAppeared() {
    Initialize();
    StartRecharge();
}

void BaseballBatTrap::UpgradeSpeed(int upgradeLevel) {
    _delayMult = SpeedPreset().Shrinking(upgradeLevel);
}

// Covers the colliders of both forms, so that none is live during the first wait.
void BaseballBatTrap::Initialize() {
    SetColliderEnabled(_bbCollider, false);
    SetColliderEnabled(_bbColliderLeft, false);
    SetColliderEnabled(_bbColliderRight, false);
}

void BaseballBatTrap::RechargeAttack() {
    if (_fullyUpgraded) {
        SetColliderEnabled(_bbColliderLeft, false);
        SetColliderEnabled(_bbColliderRight, false);
        SetEffectObjectActive(_bbEffectLeft, false);
        SetEffectObjectActive(_bbEffectRight, false);
    } else {
        SetColliderEnabled(_bbCollider, false);
        SetEffectObjectActive(_bbEffect, false);
    }
    StartRecharge();
}

void BaseballBatTrap::StartRecharge() {
    _recharging->Start();
}

Routine BaseballBatTrap::Recharging() {
    // The length is worked out when the wait begins, so an upgrade during it counts from the next
    // recharge. With _attackDelay 1 and a multiplier of 0.5 the wait is half a game second.
    co_await GameSeconds{_attackDelay * _delayMult};
    if (Animator* animator = CurrentAnimator()) animator->SetTrigger(ATTACK_TRIGGER);
    PlayAttackSound();
    if (_fullyUpgraded) {
        SetColliderEnabled(_bbColliderLeft, true);
        SetColliderEnabled(_bbColliderRight, true);
        SetEffectObjectActive(_bbEffectLeft, true);
        SetEffectObjectActive(_bbEffectRight, true);
    } else {
        SetColliderEnabled(_bbCollider, true);
        SetEffectObjectActive(_bbEffect, true);
    }
}

} // namespace tl
