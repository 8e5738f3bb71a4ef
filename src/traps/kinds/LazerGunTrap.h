#pragma once
// A gun that fires a beam on an animation: after a recharge wait on game time it fires "Attack";
// the animation's events start and stop the beam and its collider and, at its end, recharge. The
// fully upgraded form shows three upgraded parts and two beams sharing one collider.

#include "core/CustomCoroutine.h"
#include "traps/Trap.h"

#include <memory>

namespace tl {

class Animator;
class Collider;
class ParticleEffect;
class SceneObject;

class LazerGunTrap : public Trap {
public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";

    LazerGunTrap();
    ~LazerGunTrap() override;

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;
    void RechargeAttack();
    void StartEffect();
    void StopEffect();

    float DelayMult() const { return _delayMult; }
    bool IsRecharging() const { return _recharging && _recharging->IsProcessing(); }
    bool IsBeamOn() const { return _beamOn; }

    static void Reflect(TypeBuilder<LazerGunTrap>& t);

private:
    Routine Recharging();

    float _attackDelay = 1.0f;
    float _delayMult = 1.0f;
    Ref<ParticleEffect> _effect;
    Ref<Animator> _animator;
    Ref<Collider> _lazerCollider;
    Ref<SceneObject> _defaultModel1;
    Ref<SceneObject> _defaultModel2;
    Ref<SceneObject> _defaultModel3;
    Ref<SceneObject> _upgradedModel1;
    Ref<SceneObject> _upgradedModel2;
    Ref<SceneObject> _upgradedModel3;
    Ref<ParticleEffect> _upgradedEffectLeft;
    Ref<ParticleEffect> _upgradedEffectRight;
    Ref<Collider> _upgradedLazerCollider;

    bool _beamOn = false;
    std::unique_ptr<CustomCoroutine<>> _recharging;
};

} // namespace tl
