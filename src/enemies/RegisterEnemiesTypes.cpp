/*
 * Adds the enemy, spawning, pool and feedback component types to the global type registry in one
 * call, each under a string equal to its C++ type name.
 */
#include "enemies/RegisterEnemiesTypes.h"
#include "enemies/FeedbackEffects.h"
#include "enemies/GroundRing.h"

#include "enemies/EnemiesSpawner.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyHalfBody.h"
#include "enemies/MoveAndAnimSpeedRatio.h"
#include "enemies/PoolManager.h"
#include "enemies/Shredder.h"
#include "enemies/SpawnersManager.h"
#include "enemies/TapKiller.h"
#include "enemies/WaveProgress.h"
#include "platform/particles/ParticleEffect.h"

namespace tl {

void RegisterEnemiesTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<Enemy>("Enemy");
    r.Add<EnemyHalfBody>("EnemyHalfBody");
    r.Add<MoveAndAnimSpeedRatio>("MoveAndAnimSpeedRatio");
    r.Add<EnemyDestination>("EnemyDestination");
    r.Add<Shredder>("Shredder");
    r.Add<EnemiesSpawner>("EnemiesSpawner");
    r.Add<SpawnersManager>("SpawnersManager");
    r.Add<WaveProgress>("WaveProgress");
    r.Add<TapKiller>("TapKiller");
    // A pool takes two entries: the template instance, whose Reflect exposes `_template`, and then
    // the named class that gives the instance as its base. StickmanPool declares no fields of its
    // own, so a new pool kind needs both lines, base first.
    r.Add<ObjectsPool<Enemy>>("ObjectsPool<Enemy>");
    r.Add<ObjectsPool<EnemyHalfBody>>("ObjectsPool<EnemyHalfBody>");
    r.Add<ObjectsPool<ParticleEffect>>("ObjectsPool<ParticleEffect>");
    r.Add<StickmanPool, ObjectsPool<Enemy>>("StickmanPool");
    r.Add<StickmanHalfBodyPool, ObjectsPool<EnemyHalfBody>>("StickmanHalfBodyPool");
    r.Add<EffectPool, ObjectsPool<ParticleEffect>>("EffectPool");
    r.Add<PoolManager>("PoolManager");
    r.Add<GroundRing>("GroundRing");
    r.Add<ObjectsPool<GroundRing>>("ObjectsPool<GroundRing>");
    r.Add<GroundRingPool, ObjectsPool<GroundRing>>("GroundRingPool");
    r.Add<FeedbackEffects>("FeedbackEffects");
}

} // namespace tl
