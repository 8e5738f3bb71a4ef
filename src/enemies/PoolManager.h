#pragma once
// The one place where the level gets pooled objects: stickmen, lower halves and short effects.

#include "core/SceneInstance.h"
#include "enemies/ObjectsPool.h"

namespace tl {

class Enemy;
class EnemyHalfBody;
class ParticleEffect;

class StickmanPool : public ObjectsPool<Enemy> {};
class StickmanHalfBodyPool : public ObjectsPool<EnemyHalfBody> {};
class EffectPool : public ObjectsPool<ParticleEffect> {};

class PoolManager : public Component, public SceneInstance<PoolManager> {
public:
    using SceneInstance::Instance;

    Enemy* GetStickman();
    EnemyHalfBody* GetStickmanHalfBody();
    ParticleEffect* GetScatteringEffect();
    ParticleEffect* GetSplashEffect();
    ParticleEffect* GetHammerEffect();
    ParticleEffect* GetPooEffect();
    ParticleEffect* GetBubbleExplosionEffect();
    ParticleEffect* GetLightningDischargeEffect();
    ParticleEffect* GetLightningHitEffect();
    // Pools of objects the traps define (bubbles, lightning bolts); the traps take from them
    // through their own typed getters (traps/TrapPools.h).
    Component* BubbleProjectilesPool() const { return _bubbleProjectilesPool.Get(); }
    Component* LightningEffectsPool() const { return _lightningEffectsPool.Get(); }

    static void Reflect(TypeBuilder<PoolManager>& t);

protected:
    void OnCreate() override { SetInstance(this); }

private:
    static ParticleEffect* OnGameTime(ParticleEffect* effect);

    Ref<StickmanPool> _stickmanPool;
    Ref<StickmanHalfBodyPool> _stickmanHalfBodyPool;
    Ref<EffectPool> _bubbleExplosionsPool;
    Ref<EffectPool> _lightningDischargeEffectPool;
    Ref<EffectPool> _lightningHitEffectPool;
    Ref<EffectPool> _hammerEffectsPool;
    Ref<EffectPool> _pooEffectsPool;
    Ref<EffectPool> _scatteringEffectsPool;
    Ref<EffectPool> _splashEffectsPool;
    Ref<Component> _bubbleProjectilesPool;
    Ref<Component> _lightningEffectsPool;
};

} // namespace tl
