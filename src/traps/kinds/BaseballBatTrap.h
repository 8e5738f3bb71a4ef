#pragma once
// A bat that swings on an animation: after a recharge wait on game time it fires "Attack", makes
// its hit collider live and shows the swing effect; the swing's end event (through
// BaseballBatAnimEvent) switches both off and recharges. The fully upgraded form swings a double
// bat with two colliders and two effects.

#include "core/CustomCoroutine.h"
#include "traps/Trap.h"

#include <memory>

namespace tl {

class Animator;
class Collider;
class ParticleEffect;

class BaseballBatTrap : public Trap {
public:
    static constexpr const char* ATTACK_TRIGGER = "Attack";

    BaseballBatTrap();
    ~BaseballBatTrap() override;

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;
    // The swing has ended: switch the colliders and effects off and start the recharge again.
    void RechargeAttack();

    float DelayMult() const { return _delayMult; }
    Animator* CurrentAnimator() const;
    bool IsRecharging() const { return _recharging && _recharging->IsProcessing(); }

    static void Reflect(TypeBuilder<BaseballBatTrap>& t);

private:
    void Initialize();
    Routine Recharging();
    void StartRecharge();

    float _attackDelay = 1.0f;
    float _delayMult = 1.0f;
    Ref<Collider> _bbCollider;
    Ref<ParticleEffect> _bbEffect;
    Ref<Animator> _bbAnimator;
    Ref<Animator> _bbAnimatorDouble;
    Ref<Collider> _bbColliderLeft;
    Ref<Collider> _bbColliderRight;
    Ref<ParticleEffect> _bbEffectLeft;
    Ref<ParticleEffect> _bbEffectRight;

    // One recharge at a time: a second end event restarts the wait instead of forking a cycle.
    std::unique_ptr<CustomCoroutine<>> _recharging;
};

} // namespace tl
