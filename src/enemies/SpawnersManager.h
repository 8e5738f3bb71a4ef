#pragma once
// Turns the level's record into a stream of stickmen: from the first wave start on, every few
// seconds of game time each activated spawn point puts a bunch on the ground, until the level's
// enemy count has been spawned. Enemy-count upgrades add enemies and shorten the delay.

#include "enemies/LevelData.h"
#include "platform/scene/Component.h"

#include <vector>

namespace tl {

class EnemiesSpawner;

class SpawnersManager : public Component {
public:
    int TotalEnemiesCount() const { return _totalEnemiesCount; }
    int RemainingSpawnCount() const { return _remainingSpawnCount; }
    float CurrentSpawnDelay() const { return _currentSpawnDelay; }
    bool IsSpawning() const { return _isSpawning; }
    const std::vector<Ref<EnemiesSpawner>>& Spawners() const { return _spawners; }
    // What an enemy-count upgrade adds, or none.
    const SpawnUpgradesPreset* UpgradePreset() const { return _upgradePreset.get(); }

    void Upgrade(int upgradeLevel);
    // Test hook of a level: switches every spawn point on, as traps on all posts would.
    void ActivateAllSpawners();

    static void Reflect(TypeBuilder<SpawnersManager>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void InitValues();
    void OnEnemiesWaveStart();
    void StartSpawning();
    Routine Spawning();

    AssetRef<LevelDataPreset> _preset;
    AssetRef<SpawnUpgradesPreset> _upgradePreset;
    float _startSpawnDelay = 0.2f;
    std::vector<Ref<EnemiesSpawner>> _spawners;
    LevelData _levelData;
    float _defaultSpawnDelay = 1.0f;
    float _currentSpawnDelay = 1.0f;
    int _remainingSpawnCount = 0;
    int _totalEnemiesCount = 0;
    int _spawnCountPerTick = 1;
    bool _isSpawning = false;
    bool _activateAllOnStart = false;
};

} // namespace tl
