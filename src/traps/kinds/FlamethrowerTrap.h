#pragma once
// A flamethrower that bursts on an animation: the flame starts with the burst, the hit collider
// goes live a moment later and stays live a moment after the animation's end event. The short
// waits run on real time, the recharge wait on game time. The fully upgraded form burns left and
// right with two flames and two colliders.

#include "core/CustomCoroutine.h"
#include "traps/Trap.h"

#include <memory>

namespace tl {

class Animator;
class Collider;
class ParticleEffect;
class SceneObject;

class FlamethrowerTrap : public Trap {
public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";
    static constexpr float EXTINGUISH_DELAY = 0.15f; // real seconds, times the delay multiplier
    static constexpr float IGNITION_DELAY = 0.25f;

    FlamethrowerTrap();
    ~FlamethrowerTrap() override;

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;
    // Restarts the cycle from putting the flame out (the burst animation ended).
    void RechargeAttack();

    float DelayMult() const { return _delayMult; }
    bool IsRecharging() const { return _recharging && _recharging->IsProcessing(); }

    static void Reflect(TypeBuilder<FlamethrowerTrap>& t);

private:
    Routine Recharging();
    void SetCollidersEnabled(bool enabled);
    void SetFlamesPlaying(bool playing);

    float _attackDelay = 1.0f;
    float _delayMult = 1.0f;
    Ref<Animator> _animator;
    Ref<ParticleEffect> _flameEffect;
    Ref<Collider> _attackCollider;
    Ref<SceneObject> _defaultModel1;
    Ref<SceneObject> _defaultModel2;
    Ref<SceneObject> _upgradedModel1;
    Ref<SceneObject> _upgradedModel2;
    Ref<ParticleEffect> _upgradedEffectLeft;
    Ref<ParticleEffect> _upgradedEffectRight;
    Ref<Collider> _upgradedColliderLeft;
    Ref<Collider> _upgradedColliderRight;

    std::unique_ptr<CustomCoroutine<>> _recharging;
};

} // namespace tl
