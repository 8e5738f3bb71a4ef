#pragma once
// A trap whose looping attack animation, at every attack event, pushes every enemy around the
// trap away and leaves a pooled splat on the ground. Speed upgrades accumulate into the
// animation's speed. The fully upgraded form is a different animated model.

#include "platform/scene/LayerMask.h"
#include "traps/Trap.h"

#include <glm/vec3.hpp>

namespace tl {

class Animator;

class PooTrap : public Trap {
public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    static constexpr const char* SPEED_PARAMETER = "Speed";
    static constexpr float SPLAT_HEIGHT = 0.05f;

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;
    void Explode();

    float CurrentSpeedMult() const { return _currentSpeedMult; }

    static void Reflect(TypeBuilder<PooTrap>& t);

private:
    Animator* CurrentAnimator() const;
    void Initialize();
    Routine StartAttack();

    Ref<Animator> _animator;
    float _startAttackDelay = 0.5f;
    float _attackRadius = 1.5f;
    float _attackForce = 5.0f;
    float _upperModifier = 0.7f;
    LayerMask _targetLayer;
    Ref<Animator> _animatorUpgraded;

    glm::vec3 _defaultEffectScale{1.0f};
    float _currentSpeedMult = 1.0f;
};

} // namespace tl
