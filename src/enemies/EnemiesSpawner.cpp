/*
 * Places pooled enemies along a segment and gives each a target from the scene's destination
 * object. Waking the spawner only sets a flag and emits an event; SpawnEnemy does not test that
 * flag, so choosing active spawners is up to its caller.
 */
#include "enemies/EnemiesSpawner.h"

#include "enemies/Enemy.h"
#include "enemies/EnemyDestination.h"
#include "enemies/PoolManager.h"
#include "platform/scene/Engine.h"

#include <nlohmann/json.hpp>

namespace tl {

void EnemiesSpawner::Reflect(TypeBuilder<EnemiesSpawner>& t) {
    t.Field("_spawnRange", &EnemiesSpawner::_spawnRange)
        .Min(0)
        .Field("_enemiesPriority", &EnemiesSpawner::_enemiesPriority)
        .Min(0)
        .Method("EnableSpawner", &EnemiesSpawner::EnableSpawner);
}

void EnemiesSpawner::OnStart() {
    _destination = GetScene().FindFirst<EnemyDestination>();
}

void EnemiesSpawner::EnableSpawner() {
    _activated = true;
    GetEngine().Events().Emit("spawner_on", {{"spawner", Object().Name()}});
}

void EnemiesSpawner::SpawnEnemy() {
    Random& random = GetEngine().Rng();
    // A range of 5 gives offsets from -2.5 to 2.5 along the right axis.
    const float offset = random.Range(-_spawnRange / 2.0f, _spawnRange / 2.0f);
    const glm::vec3 position = GetTransform().Position() + GetTransform().Right() * offset;
    EnemyDestination* destination = _destination.Get();
    // Looks again if the start-up search found nothing or the object has since gone.
    if (!destination) destination = (_destination = GetScene().FindFirst<EnemyDestination>()).Get();
    // Without a destination the enemy's target is its own spawn position.
    const glm::vec3 target = destination ? destination->GetRandomDestination() : position;
    PoolManager* pools = PoolManager::Instance();
    Enemy* enemy = pools ? pools->GetStickman() : nullptr;
    // With no pool manager or no enemy to hand out, the spawn is skipped quietly.
    if (!enemy) return;
    enemy->Spawn(position, target, _enemiesPriority);
}

} // namespace tl
