/*
 * Hands out pooled stickmen, half bodies and effects from the pools set through the reflected
 * references. Each getter goes through Take, which asks its pool for a free object; scattering and
 * splash effects then pass through OnGameTime to get back on the game clock. A null result means
 * that the pool is not set, or that it had nothing free and could not copy its template.
 */
#include "enemies/PoolManager.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyHalfBody.h"
#include "platform/particles/ParticleEffect.h"

namespace tl {

void PoolManager::Reflect(TypeBuilder<PoolManager>& t) {
    t.Field("_stickmanPool", &PoolManager::_stickmanPool)
        .Field("_stickmanHalfBodyPool", &PoolManager::_stickmanHalfBodyPool)
        .Field("_bubbleExplosionsPool", &PoolManager::_bubbleExplosionsPool)
        .Field("_lightningDischargeEffectPool", &PoolManager::_lightningDischargeEffectPool)
        .Field("_lightningHitEffectPool", &PoolManager::_lightningHitEffectPool)
        .Field("_hammerEffectsPool", &PoolManager::_hammerEffectsPool)
        .Field("_pooEffectsPool", &PoolManager::_pooEffectsPool)
        .Field("_scatteringEffectsPool", &PoolManager::_scatteringEffectsPool)
        .Field("_splashEffectsPool", &PoolManager::_splashEffectsPool)
        .Field("_bubbleProjectilesPool", &PoolManager::_bubbleProjectilesPool)
        .Field("_lightningEffectsPool", &PoolManager::_lightningEffectsPool);
}

namespace {
// The return type follows the pool's own GetObject, so one helper serves pools of different kinds:
// an EffectPool yields a ParticleEffect*.
template <class P> auto Take(const Ref<P>& pool) -> decltype(pool->GetObject()) {
    P* p = pool.Get();
    return p ? p->GetObject() : nullptr;
}
} // namespace

ParticleEffect* PoolManager::OnGameTime(ParticleEffect* effect) {
    // A previous user may have left the effect on real time.
    if (effect) ParticleEffect::SetClockInSubtree(effect->Object(), ParticleClock::Game);
    return effect;
}

// A stickman found in the pool is still switched off and counts as free until the caller activates
// it, so two calls with no activation in between can return the same one.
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
