/*
 * Starts an attack animation once and lets its events do the rest: each one calls Explode, which
 * pushes enemies and shows a splat. The form decides which of two animators gets the trigger and
 * the speed. Initialize has to read the splat's scale before the first Explode, since that is the
 * size later splats are built from.
 */
#include "traps/kinds/PooTrap.h"

#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "enemies/TapKiller.h"
#include "platform/animation/Animator.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/SceneObject.h"
#include "traps/TrapsManager.h"

namespace tl {

void PooTrap::Reflect(TypeBuilder<PooTrap>& t) {
    t.Field("_animator", &PooTrap::_animator)
        .Required()
        .Field("_startAttackDelay", &PooTrap::_startAttackDelay)
        .Min(0)
        .Field("_attackRadius", &PooTrap::_attackRadius)
        .Min(0)
        .Field("_attackForce", &PooTrap::_attackForce)
        .Min(0)
        .Field("_upperModifier", &PooTrap::_upperModifier)
        .Range(0, 1)
        .Field("_targetLayer", &PooTrap::_targetLayer)
        .Field("_animatorUpgraded", &PooTrap::_animatorUpgraded)
        .Required()
        .Method("Explode", &PooTrap::Explode);
}

Animator* PooTrap::CurrentAnimator() const {
    return _fullyUpgraded ? _animatorUpgraded.Get() : _animator.Get();
}

void PooTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    _animator->Object().SetActive(false);
    _animatorUpgraded->Object().SetActive(true);
}

// Each upgrade adds its steps to the multiplier reached so far: the multiplier accumulates.
void PooTrap::UpgradeSpeed(int upgradeLevel) {
    const MinMaxUpgradesPreset& preset = SpeedPreset();
    // With a step of 0.1, level 2 takes 1.0 to 1.2, and level 3 after it adds 0.3 to reach 1.5, as
    // long as the preset's limits allow it. Repeating a level therefore adds its steps again.
    _currentSpeedMult =
        preset.Clamp(_currentSpeedMult + preset.StepPerLevel * static_cast<float>(upgradeLevel));
    if (Animator* animator = CurrentAnimator()) animator->SetFloat(SPEED_PARAMETER, _currentSpeedMult);
}

void PooTrap::OnTrapAppeared() {
    Initialize();
    StartRoutine(StartAttack());
}

// Without a pool or a free splat the scale stays at 1 on each axis.
void PooTrap::Initialize() {
    // The splat's authored scale, read from a pooled one that is not shown.
    if (PoolManager* pools = PoolManager::Instance())
        if (ParticleEffect* splat = pools->GetPooEffect())
            _defaultEffectScale = splat->GetTransform().LocalScale();
}

Routine PooTrap::StartAttack() {
    co_await GameSeconds{_startAttackDelay};
    if (Animator* animator = CurrentAnimator()) animator->SetTrigger(ATTACK_TRIGGER);
}

void PooTrap::Explode() {
    PlayAttackSound();
    const float scale = TrapsManager::ScaleMult();
    const glm::vec3 position = GetTransform().Position();
    {
        // The inner block ends the attacker scope straight after the push, so the splat is placed
        // outside it.
        Enemy::AttackerScope scope(&KindName());
        EnemyExploder::Explode(GetScene(), _targetLayer, position, _attackRadius * scale, _attackForce,
                               _upperModifier);
    }
    PoolManager* pools = PoolManager::Instance();
    ParticleEffect* splat = pools ? pools->GetPooEffect() : nullptr;
    // The push is already done here, so a missing splat costs only the visual.
    if (!splat) return;
    splat->GetTransform().SetPosition(position + glm::vec3(0.0f, SPLAT_HEIGHT, 0.0f));
    // Scales from the saved size, not the splat's current one: a reused splat at a multiplier of
    // 0.5 would otherwise shrink to 0.25 on its second use.
    splat->GetTransform().SetLocalScale(_defaultEffectScale * scale);
    splat->Object().SetActive(true);
}

} // namespace tl
