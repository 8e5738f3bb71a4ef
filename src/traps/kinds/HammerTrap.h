#pragma once
// A hammer that swings from side to side about its local X axis on its own routine; at a set
// fraction of every swing it pushes every enemy around its hit point away and leaves a pooled hit
// effect. A speed upgrade shortens the pauses and the swings. The fully upgraded form swings two
// hammers in mirror image, each striking on its own.

#include "platform/math/EasingCurve.h"
#include "platform/scene/LayerMask.h"
#include "traps/Trap.h"

#include <glm/gtc/quaternion.hpp>

namespace tl {

class SceneObject;

class HammerTrap : public Trap {
public:
    static constexpr float EFFECT_HEIGHT = 0.05f;

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;

    float DurationMult() const { return _durationMult; }
    int Strikes() const { return _strikes; }

    static void Reflect(TypeBuilder<HammerTrap>& t);

private:
    void Initialize();
    Routine Processing(Ref<SceneObject> hammer, Ref<SceneObject> hitPoint, bool firstRight);
    Routine Rotating(Transform& hammer, glm::quat finalRotation, float duration, Ref<SceneObject> hitPoint);
    void Explode(const SceneObject& hitPoint);

    Ref<SceneObject> _model;
    Ref<SceneObject> _hammer;
    Ref<SceneObject> _hitPoint;
    float _attackRadius = 1.5f;
    float _attackForce = 5.0f;
    float _upperModifier = 0.7f;
    LayerMask _targetLayer;
    float _attackDelay = 0.5f;
    float _attackDuration = 1.0f;
    float _normalizedHitTime = 0.75f;
    EasingCurve _attackCurve = EasingCurve::Linear();
    Ref<SceneObject> _leftHammer;
    Ref<SceneObject> _rightHammer;
    Ref<SceneObject> _leftHitPoint;
    Ref<SceneObject> _rigtHitPoint;

    glm::quat _rightAttackRotation{1, 0, 0, 0};
    glm::quat _leftAttackRotation{1, 0, 0, 0};
    glm::vec3 _defaultEffectScale{1.0f};
    float _durationMult = 1.0f;
    int _strikes = 0;
};

} // namespace tl
