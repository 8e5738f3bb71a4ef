/*
 * Each hammer is driven by its own endless Processing routine, which swings it between two fixed
 * tilts with a pause after every swing. Rotating performs one swing and calls Explode once on the
 * way, so the blow is an area blast around the hit point and not a contact of colliders. The plain
 * form runs one such routine, the upgraded form two that start towards opposite sides. They share
 * the rotations, the speed multiplier and the strike counter.
 */
#include "traps/kinds/HammerTrap.h"

#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "enemies/TapKiller.h"
#include "platform/math/Euler.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/KindMotion.h"
#include "traps/TrapsManager.h"

namespace tl {

void HammerTrap::Reflect(TypeBuilder<HammerTrap>& t) {
    t.Field("_model", &HammerTrap::_model)
        .Required()
        .Field("_hammer", &HammerTrap::_hammer)
        .Required()
        .Field("_hitPoint", &HammerTrap::_hitPoint)
        .Required()
        .Field("_attackRadius", &HammerTrap::_attackRadius)
        .Min(0)
        .Field("_attackForce", &HammerTrap::_attackForce)
        .Min(0)
        .Field("_upperModifier", &HammerTrap::_upperModifier)
        .Range(0, 1)
        .Field("_targetLayer", &HammerTrap::_targetLayer)
        .Field("_attackDelay", &HammerTrap::_attackDelay)
        .Min(0)
        .Field("_attackDuration", &HammerTrap::_attackDuration)
        .Min(0)
        .Field("_normalizedHitTime", &HammerTrap::_normalizedHitTime)
        .Range(0, 1)
        .Field("_attackCurve", &HammerTrap::_attackCurve)
        .Field("_leftHammer", &HammerTrap::_leftHammer)
        .Required()
        .Field("_rightHammer", &HammerTrap::_rightHammer)
        .Required()
        .Field("_leftHitPoint", &HammerTrap::_leftHitPoint)
        .Required()
        .Field("_rigtHitPoint", &HammerTrap::_rigtHitPoint)
        .Required();
}

void HammerTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    _model->SetActive(false);
    _leftHammer->SetActive(true);
    _rightHammer->SetActive(true);
}

void HammerTrap::UpgradeSpeed(int upgradeLevel) {
    // Shortens swings and pauses alike. It is read as each of them begins, so a change does not
    // affect the one in progress.
    _durationMult = SpeedPreset().Shrinking(upgradeLevel);
}

void HammerTrap::OnTrapAppeared() {
    // Processing copies the two rotations into locals when it begins, so they have to be filled
    // first.
    Initialize();
    if (_fullyUpgraded) {
        // With equal timing and opposite first sides the two hammers mirror each other: while one
        // rests at 90 degrees the other rests at -90.
        StartRoutine(Processing(_leftHammer, _leftHitPoint, false));
        StartRoutine(Processing(_rightHammer, _rigtHitPoint, true));
    } else {
        StartRoutine(Processing(_hammer, _hitPoint, true));
    }
}

void HammerTrap::Initialize() {
    _rightAttackRotation = EulerToQuat(glm::vec3(90.0f, 0.0f, 0.0f));
    _leftAttackRotation = EulerToQuat(glm::vec3(-90.0f, 0.0f, 0.0f));
    if (PoolManager* pools = PoolManager::Instance())
        if (ParticleEffect* effect = pools->GetHammerEffect())
            _defaultEffectScale = effect->GetTransform().LocalScale();
}

// One hammer's swings: from upright to its first side, then side to side for good.
Routine HammerTrap::Processing(Ref<SceneObject> hammer, Ref<SceneObject> hitPoint, bool firstRight) {
    const glm::quat a = firstRight ? _rightAttackRotation : _leftAttackRotation;
    const glm::quat b = firstRight ? _leftAttackRotation : _rightAttackRotation;
    Transform& pivot = hammer->GetTransform();
    // Half the time for half the way: 90 degrees from upright, against 180 from side to side. With
    // a duration of 1 and a multiplier of 1 that is 0.5 seconds, then 1 second for each later
    // swing.
    co_await Rotating(pivot, a, _attackDuration * 0.5f * _durationMult, hitPoint);
    co_await GameSeconds{_attackDelay * _durationMult};
    for (;;) {
        co_await Rotating(pivot, b, _attackDuration * _durationMult, hitPoint);
        co_await GameSeconds{_attackDelay * _durationMult};
        co_await Rotating(pivot, a, _attackDuration * _durationMult, hitPoint);
        co_await GameSeconds{_attackDelay * _durationMult};
    }
}

Routine HammerTrap::Rotating(Transform& hammer, glm::quat finalRotation, float duration,
                             Ref<SceneObject> hitPoint) {
    const glm::quat start = hammer.LocalRotation();
    bool hit = false;
    float elapsed = 0.0f;
    PlayAttackSound();
    // Skips the frame in which the swing begins, so its delta is not counted as swing time.
    co_await NextFrame{};
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, duration);
        hammer.SetLocalRotation(KindMotion::Nlerp(start, finalRotation, _attackCurve.Evaluate(r)));
        // Frames rarely fall exactly on the hit time, so the first one at or past it strikes and
        // the flag holds back the rest. With a hit time of 0.5 and frames at 0.48, 0.52 and 0.56,
        // the blow falls at 0.52. A hit time of 1 still strikes, since the last frame is handled
        // before the loop ends.
        if (hitPoint && !hit && r >= _normalizedHitTime) {
            Explode(*hitPoint);
            hit = true;
        }
        co_await NextFrame{};
        if (r >= 1.0f) break;
    }
    hammer.SetLocalRotation(finalRotation);
}

void HammerTrap::Explode(const SceneObject& hitPoint) {
    ++_strikes;
    const float scale = TrapsManager::ScaleMult();
    const glm::vec3 p = hitPoint.GetTransform().Position();
    {
        // Credits the kills of the blast to this kind, and closes before the effect is handled.
        Enemy::AttackerScope scope(&KindName());
        EnemyExploder::Explode(GetScene(), _targetLayer, p, _attackRadius * scale, _attackForce,
                               _upperModifier);
    }
    PoolManager* pools = PoolManager::Instance();
    ParticleEffect* effect = pools ? pools->GetHammerEffect() : nullptr;
    if (!effect) return;
    // The effect takes its height from the trap and not from the hit point, so it does not depend
    // on how high the hammer is when the blow falls.
    effect->GetTransform().SetPosition({p.x, GetTransform().Position().y + EFFECT_HEIGHT, p.z});
    effect->GetTransform().SetLocalScale(_defaultEffectScale * scale);
    effect->Object().SetActive(true);
}

} // namespace tl
