/*
 * Two routines start in OnTrapAppeared and run side by side: StartAttack waits once and fires the
 * attack trigger, while RotateQueue turns the gun between two fixed rotations without end. The
 * shots come from neither, but from outside calls to the three launch methods, which differ only
 * in the muzzle they hand to Launch. The current gun and animator are looked up by _fullyUpgraded,
 * so the form has to be settled before the trap appears.
 */
#include "traps/kinds/BubbleGunTrap.h"

#include "platform/animation/Animator.h"
#include "platform/math/Euler.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/KindMotion.h"
#include "traps/kinds/BubbleProjectile.h"
#include "traps/kinds/TrapPools.h"

#include <glm/gtc/quaternion.hpp>

namespace tl {

void BubbleGunTrap::Reflect(TypeBuilder<BubbleGunTrap>& t) {
    t.Field("_animator", &BubbleGunTrap::_animator)
        .Required()
        .Field("_gun", &BubbleGunTrap::_gun)
        .Required()
        .Field("_launcher", &BubbleGunTrap::_launcher)
        .Required()
        .Field("_startAttackDelay", &BubbleGunTrap::_startAttackDelay)
        .Min(0)
        .Field("_attackSpeed", &BubbleGunTrap::_attackSpeed)
        .Min(0)
        .Field("_projectileSpeed", &BubbleGunTrap::_projectileSpeed)
        .Min(0)
        .Field("_rotateAngle", &BubbleGunTrap::_rotateAngle)
        .Min(0)
        .Field("_rotateDelay", &BubbleGunTrap::_rotateDelay)
        .Min(0)
        .Field("_rotateDuration", &BubbleGunTrap::_rotateDuration)
        .Min(0)
        .Field("_rotateCurve", &BubbleGunTrap::_rotateCurve)
        .Field("_animatorDouble", &BubbleGunTrap::_animatorDouble)
        .Required()
        .Field("_gunDouble", &BubbleGunTrap::_gunDouble)
        .Required()
        .Field("_launcherLeft", &BubbleGunTrap::_launcherLeft)
        .Required()
        .Field("_launcherRight", &BubbleGunTrap::_launcherRight)
        .Required()
        .Method("LaunchBubbleSingle", &BubbleGunTrap::LaunchBubbleSingle)
        .Method("LaunchBubbleLeft", &BubbleGunTrap::LaunchBubbleLeft)
        .Method("LaunchBubbleRight", &BubbleGunTrap::LaunchBubbleRight);
}

Animator* BubbleGunTrap::CurrentAnimator() const {
    return _fullyUpgraded ? _animatorDouble.Get() : _animator.Get();
}

SceneObject* BubbleGunTrap::CurrentGun() const {
    return _fullyUpgraded ? _gunDouble.Get() : _gun.Get();
}

void BubbleGunTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    _gun->SetActive(false);
    _gunDouble->SetActive(true);
}

// Writes to the animator of the current form only, so Enable has to come first, or the value lands
// on the other gun. This is also the only place where _attackSpeed reaches the animator: at 1 with
// a multiplier of 1.5 the parameter becomes 1.5.
void BubbleGunTrap::UpgradeSpeed(int upgradeLevel) {
    _speedMult = SpeedPreset().Growing(upgradeLevel);
    if (Animator* animator = CurrentAnimator())
        animator->SetFloat(SPEED_PARAMETER, _speedMult * _attackSpeed);
}

void BubbleGunTrap::OnTrapAppeared() {
    // RotateQueue passes the two end rotations on by value, so they have to be computed before it
    // starts.
    Initialize();
    StartRoutine(StartAttack());
    StartRoutine(RotateQueue());
}

void BubbleGunTrap::Initialize() {
    // Both forms sweep between the ends computed from the single barrel's tilt.
    const float x = _gun->GetTransform().LocalEulerAngles().x;
    // The ends lie at equal yaw on both sides of zero, with the roll set to zero: a _rotateAngle
    // of 45 gives 45 and -45, a sweep of 90 degrees.
    _rightAttackRotation = EulerToQuat(glm::vec3(x, _rotateAngle, 0.0f));
    _leftAttackRotation = EulerToQuat(glm::vec3(x, -_rotateAngle, 0.0f));
}

void BubbleGunTrap::LaunchBubbleSingle() {
    Launch(_launcher);
}
void BubbleGunTrap::LaunchBubbleLeft() {
    Launch(_launcherLeft);
}
void BubbleGunTrap::LaunchBubbleRight() {
    Launch(_launcherRight);
}

void BubbleGunTrap::Launch(const Ref<SceneObject>& launcher) {
    BubbleProjectile* bubble = TrapPools::GetBubbleProjectile();
    if (!bubble) return; // every bubble of the pool is in flight
    // Played after the pool check, so a shot without a bubble is silent.
    PlayAttackSound();
    const Transform& muzzle = launcher->GetTransform();
    // The bubble keeps the address of the name, so that string has to outlive the flight.
    bubble->Launch(muzzle.Position(), muzzle.Forward(), _projectileSpeed, &KindName());
}

Routine BubbleGunTrap::StartAttack() {
    co_await GameSeconds{_startAttackDelay};
    if (Animator* animator = CurrentAnimator()) animator->SetTrigger(ATTACK_TRIGGER);
}

Routine BubbleGunTrap::RotateQueue() {
    // From the centre the first turn covers half the arc, so it gets half the time. With an angle
    // of 45 and a duration of 2 that is 45 degrees in 1 second, the same average pace as the later
    // 90 degrees in 2.
    co_await Rotating(_rightAttackRotation, _rotateDuration * 0.5f);
    co_await GameSeconds{_rotateDelay};
    for (;;) {
        co_await Rotating(_leftAttackRotation, _rotateDuration);
        co_await GameSeconds{_rotateDelay};
        co_await Rotating(_rightAttackRotation, _rotateDuration);
        co_await GameSeconds{_rotateDelay};
    }
}

Routine BubbleGunTrap::Rotating(glm::quat finalRotation, float duration) {
    Transform& gun = CurrentGun()->GetTransform();
    const glm::quat start = gun.LocalRotation();
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, duration);
        const float k = glm::clamp(_rotateCurve.Evaluate(r), 0.0f, 1.0f);
        gun.SetLocalRotation(KindMotion::Nlerp(start, finalRotation, k));
        // Waiting before the end test makes each turn last at least one frame, so the endless loop
        // in RotateQueue yields even when the durations and delays are zero.
        co_await NextFrame{};
        if (r >= 1.0f) break;
    }
    // Lands exactly on the end, even if the curve does not finish at 1.
    gun.SetLocalRotation(finalRotation);
}

} // namespace tl
