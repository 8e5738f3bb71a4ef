/*
 * Carries one bubble from Launch to its burst, again and again on the same object. Launch resets
 * the state left by the previous flight, switches the object on and starts the timeout, and
 * OnFixedStep then moves it. Either Hit or the timeout leads to Explode, which pushes the enemies
 * and ends in Disable.
 */
#include "traps/kinds/BubbleProjectile.h"

#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "enemies/TapKiller.h"
#include "platform/math/Euler.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/TrapsManager.h"

#include <glm/geometric.hpp>

namespace tl {

void BubbleProjectile::Reflect(TypeBuilder<BubbleProjectile>& t) {
    t.Field("_enemyLayer", &BubbleProjectile::_enemyLayer)
        .Field("_explosionRadius", &BubbleProjectile::_explosionRadius)
        .Min(0)
        .Field("_hitForce", &BubbleProjectile::_hitForce)
        .Min(0)
        .Field("_hitUpperMod", &BubbleProjectile::_hitUpperMod)
        .Range(0, 1)
        .Field("_deactivateDuration", &BubbleProjectile::_deactivateDuration)
        .Min(0);
}

float BubbleProjectile::ScaledExplosionRadius() const {
    return _explosionRadius * TrapsManager::ScaleMult();
}

void BubbleProjectile::Initialize() {
    // Taken once, before the first scaling. Reading it at each launch would compound the
    // multiplier: at 1.5 a scale of 1 would become 1.5, then 2.25.
    _defaultScale = GetTransform().LocalScale();
    _initialized = true;
}

void BubbleProjectile::Launch(const glm::vec3& launchPosition, const glm::vec3& direction, float moveSpeed,
                              const std::string* attacker) {
    if (!_initialized) Initialize();
    _attacker = attacker;
    _speed = moveSpeed;
    _bursting = false;
    Transform& tr = GetTransform();
    tr.SetLocalScale(_defaultScale * TrapsManager::ScaleMult());
    // A direction of almost no length cannot be turned into a rotation, so the bubble then keeps
    // the one it has.
    tr.SetPose(launchPosition, glm::length(direction) > 1e-6f ? LookRotation(direction) : tr.Rotation());
    Object().SetActive(true);
    StartRoutine(Deactivating());
}

void BubbleProjectile::OnFixedStep() {
    Transform& tr = GetTransform();
    tr.SetPosition(tr.Position() + tr.Forward() * (_speed * GetEngine().Time().FixedDelta()));
}

void BubbleProjectile::Hit(Enemy& enemy) {
    if (_bursting) return; // several enemies can enter in one step: one burst
    Explode(ScaledExplosionRadius());
}

// Touching nothing, the bubble bursts with its authored radius: the size upgrade does not reach it.
Routine BubbleProjectile::Deactivating() {
    co_await GameSeconds{_deactivateDuration};
    // The scope has to stay open while the blast runs, so that its kills are credited to the
    // launching kind.
    Enemy::AttackerScope scope(_attacker);
    Explode(_explosionRadius);
}

void BubbleProjectile::Explode(float radius) {
    // Set before the blast, so that a Hit arriving during it returns early instead of starting a
    // second one.
    _bursting = true;
    EnemyExploder::Explode(GetScene(), _enemyLayer, GetTransform().Position(), radius, _hitForce,
                           _hitUpperMod);
    Disable();
}

void BubbleProjectile::Disable() {
    // The burst effect is optional: without a manager or an effect the bubble is still switched
    // off.
    if (PoolManager* pools = PoolManager::Instance())
        if (ParticleEffect* burst = pools->GetBubbleExplosionEffect()) {
            burst->GetTransform().SetPosition(GetTransform().Position());
            burst->Object().SetActive(true);
        }
    Object().SetActive(false);
}

} // namespace tl
