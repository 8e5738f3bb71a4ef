/*
 * Hands out pooled enemies, half bodies and effects, each getter going through Take to ask its
 * pool for a free object or a new copy. Scattering and splash effects also pass through
 * OnGameTime. Callers must be ready for null. A free object comes out still switched off, and
 * until the caller switches it on, the next take from that pool returns the same one.
 */
#include "enemies/PoolManager.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHalfBody.h"
#include "platform/particles/ParticleEffect.h"

namespace tl {

void PoolManager::Reflect(TypeBuilder<PoolManager>& t) {
    t.Field("_stickmanPool", &PoolManager::_stickmanPool)
        .Required()
        .Field("_stickmanHalfBodyPool", &PoolManager::_stickmanHalfBodyPool)
        .Required()
        .Field("_bubbleExplosionsPool", &PoolManager::_bubbleExplosionsPool)
        .Required()
        .Field("_lightningDischargeEffectPool", &PoolManager::_lightningDischargeEffectPool)
        .Required()
        .Field("_lightningHitEffectPool", &PoolManager::_lightningHitEffectPool)
        .Required()
        .Field("_hammerEffectsPool", &PoolManager::_hammerEffectsPool)
        .Required()
        .Field("_pooEffectsPool", &PoolManager::_pooEffectsPool)
        .Required()
        .Field("_scatteringEffectsPool", &PoolManager::_scatteringEffectsPool)
        .Required()
        .Field("_splashEffectsPool", &PoolManager::_splashEffectsPool)
        .Required()
        .Field("_bubbleProjectilesPool", &PoolManager::_bubbleProjectilesPool)
        .Required()
        .Field("_lightningEffectsPool", &PoolManager::_lightningEffectsPool)
        .Required();
}

namespace {
// The return type follows the pool's own GetObject, so one helper serves all three pool classes.
// Null means that the reference resolves to nothing or that the pool could not make a copy.
template <class P> auto Take(const Ref<P>& pool) -> decltype(pool->GetObject()) {
    P* p = pool.Get();
    return p ? p->GetObject() : nullptr;
}
} // namespace

// Null passes straight through, so the getters can wrap Take without a check of their own.
ParticleEffect* PoolManager::OnGameTime(ParticleEffect* effect) {
    // A previous user may have left the effect on real time.
    if (effect) ParticleEffect::SetClockInSubtree(effect->Object(), ParticleClock::Game);
    return effect;
}

Enemy* PoolManager::GetStickman() {
    return Take(_stickmanPool);
}
EnemyHalfBody* PoolManager::GetStickmanHalfBody() {
    return Take(_stickmanHalfBodyPool);
}
ParticleEffect* PoolManager::GetScatteringEffect() {
    return OnGameTime(Take(_scatteringEffectsPool));
}
ParticleEffect* PoolManager::GetSplashEffect() {
    return OnGameTime(Take(_splashEffectsPool));
}
// The clock stays as the last user left it; only the scattering and splash getters reset it.
ParticleEffect* PoolManager::GetHammerEffect() {
    return Take(_hammerEffectsPool);
}
ParticleEffect* PoolManager::GetPooEffect() {
    return Take(_pooEffectsPool);
}
ParticleEffect* PoolManager::GetBubbleExplosionEffect() {
    return Take(_bubbleExplosionsPool);
}
ParticleEffect* PoolManager::GetLightningDischargeEffect() {
    return Take(_lightningDischargeEffectPool);
}
ParticleEffect* PoolManager::GetLightningHitEffect() {
    return Take(_lightningHitEffectPool);
}

} // namespace tl
