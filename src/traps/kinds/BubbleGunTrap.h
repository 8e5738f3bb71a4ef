#pragma once
// A gun that sweeps its barrel left and right while its looping attack animation fires bubbles:
// each shot event (through its relays) launches a pooled bubble from a muzzle. A speed upgrade
// plays the animation faster; the sweep keeps its pace. The fully upgraded form is a double gun
// firing from left and right muzzles in turn.

#include "platform/math/EasingCurve.h"
#include "traps/Trap.h"

#include <glm/gtc/quaternion.hpp>

namespace tl {

class Animator;
class SceneObject;

class BubbleGunTrap : public Trap {
public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    static constexpr const char* SPEED_PARAMETER = "Speed";

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;

    // Shot events of the single and the double gun.
    void LaunchBubbleSingle();
    void LaunchBubbleLeft();
    void LaunchBubbleRight();

    float SpeedMult() const { return _speedMult; }
    SceneObject* CurrentGun() const;

    static void Reflect(TypeBuilder<BubbleGunTrap>& t);

private:
    Animator* CurrentAnimator() const;
    void Initialize();
    void Launch(const Ref<SceneObject>& launcher);
    Routine StartAttack();
    Routine RotateQueue();
    Routine Rotating(glm::quat finalRotation, float duration);

    Ref<Animator> _animator;
    Ref<SceneObject> _gun;
    Ref<SceneObject> _launcher;
    float _startAttackDelay = 0.5f;
    float _attackSpeed = 1.0f;
    float _projectileSpeed = 5.0f;
    float _rotateAngle = 45.0f;
    float _rotateDelay = 0.0f;
    float _rotateDuration = 2.0f;
    EasingCurve _rotateCurve = EasingCurve::Linear();
    Ref<Animator> _animatorDouble;
    Ref<SceneObject> _gunDouble;
    Ref<SceneObject> _launcherLeft;
    Ref<SceneObject> _launcherRight;

    glm::quat _rightAttackRotation{1, 0, 0, 0};
    glm::quat _leftAttackRotation{1, 0, 0, 0};
    float _speedMult = 1.0f;
};

} // namespace tl
