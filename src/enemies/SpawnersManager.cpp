/*
 * Spawns the level's enemies in ticks from a single routine shared by all spawn points. OnStart
 * copies the level record and derives the counters from it; a wave start launches the routine,
 * which draws on the remaining count until it is used up. Upgrade may change the counts and the
 * delay while the routine runs, and the next tick picks them up.
 */
#include "enemies/SpawnersManager.h"

#include "platform/math/Saturating.h"

#include "core/GameStatesManager.h"
#include "enemies/EnemiesSpawner.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <limits>

namespace tl {

void SpawnersManager::Reflect(TypeBuilder<SpawnersManager>& t) {
    t.Field("_preset", &SpawnersManager::_preset)
        .Required()
        .Field("_upgradePreset", &SpawnersManager::_upgradePreset)
        .Required()
        .Field("_startSpawnDelay", &SpawnersManager::_startSpawnDelay)
        .Min(0)
        .Field("_activateAllOnStart", &SpawnersManager::_activateAllOnStart)
        .Method("ActivateAllSpawners", &SpawnersManager::ActivateAllSpawners);
}

void SpawnersManager::OnStart() {
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->EnemiesWaveStart.Add(this, &SpawnersManager::OnEnemiesWaveStart);
    std::vector<EnemiesSpawner*> found;
    Object().FindAllInSubtree<EnemiesSpawner>(found);
    _spawners.assign(found.begin(), found.end());
    _levelData = CurrentLevelData(*_preset);
    // Needs the level record copied just above. The spawner list must likewise be filled before
    // ActivateAllSpawners walks it.
    InitValues();
    if (_activateAllOnStart) ActivateAllSpawners();
}

void SpawnersManager::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->EnemiesWaveStart.Remove(this, &SpawnersManager::OnEnemiesWaveStart);
}

void SpawnersManager::InitValues() {
    _remainingSpawnCount = _totalEnemiesCount = _levelData.EnemyTotal;
    _defaultSpawnDelay = _currentSpawnDelay = _levelData.EnemySpawnDelay;
    _spawnCountPerTick = _levelData.SpawnCount;
}

void SpawnersManager::ActivateAllSpawners() {
    for (auto& s : _spawners)
        if (EnemiesSpawner* spawner = s.Get()) spawner->EnableSpawner();
}

// Each call adds the same number of enemies whatever the level, so it adds twice if called twice.
// The delay is worked out from the default one and does not compound: with a default of 1.0, a
// reduction of 0.1 and a minimum of 0.5, level 3 gives 0.7 and level 8 gives 0.2, raised to 0.5.
void SpawnersManager::Upgrade(int upgradeLevel) {
    const SpawnUpgradesPreset& u = *_upgradePreset;
    _remainingSpawnCount = SaturatingAdd(_remainingSpawnCount, u.AdditionalEnemiesPerLevel);
    _totalEnemiesCount = SaturatingAdd(_totalEnemiesCount, u.AdditionalEnemiesPerLevel);
    _currentSpawnDelay =
        std::clamp(_defaultSpawnDelay - _defaultSpawnDelay * u.ReduceDelayPerLevel * upgradeLevel,
                   u.MinSpawnDelay, std::numeric_limits<float>::max());
}

void SpawnersManager::OnEnemiesWaveStart() {
    StartSpawning();
}

void SpawnersManager::StartSpawning() {
    // Wave starts come repeatedly while one routine may still be running; a second one would spawn
    // at the same time from the same count.
    if (_isSpawning) return;
    _isSpawning = true;
    StartRoutine(Spawning());
}

Routine SpawnersManager::Spawning() {
    co_await GameSeconds{_startSpawnDelay};
    for (;;) {
        // Clearing the flag lets a later wave start launch a new routine if an upgrade has added
        // enemies since.
        if (_remainingSpawnCount <= 0) {
            _isSpawning = false;
            co_return;
        }
        for (auto& ref : _spawners) {
            EnemiesSpawner* spawner = ref.Get();
            if (!spawner || !spawner->Activated() || _remainingSpawnCount < 1 || _spawnCountPerTick < 1)
                continue;
            // The remaining count is tested before each enemy, as a tick can run out midway: with
            // 5 left, 3 per tick and two active spawners, the first spawns 3 and the second 2.
            for (int i = 0; i < _spawnCountPerTick; ++i)
                if (_remainingSpawnCount >= 1) {
                    spawner->SpawnEnemy();
                    _remainingSpawnCount -= 1;
                }
        }
        co_await GameSeconds{_currentSpawnDelay};
    }
}

} // namespace tl
