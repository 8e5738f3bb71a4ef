#pragma once
// The tuning of one level (a row of the level table) and the table itself, plus the tuning of the
// enemy-count upgrade. The table is checked when it loads: every level needs a wave quota above
// zero and stars worth at least one point, or play would divide by zero.

#include "platform/scene/AssetCache.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tl {

struct LevelData {
    int32_t EnemyTotal = 0;
    float EnemySpawnDelay = 1.0f;
    int32_t SpawnCount = 1;
    std::vector<int32_t> KillsToUpgrades;
    int32_t Reward = 0;
    int32_t Star1 = 1;
    int32_t Star2 = 1;
    int32_t Star3 = 1;

    static void Reflect(TypeBuilder<LevelData>& t);
    static bool Validate(const LevelData& d, LoadContext& ctx);
};

struct LevelDataPreset {
    std::vector<LevelData> Data;

    // The entry of a level number: clamp(level - 1, 0, count - 1).
    const LevelData& ForLevel(int level) const;

    static void Reflect(TypeBuilder<LevelDataPreset>& t) { t.Field("Data", &LevelDataPreset::Data); }
    static bool Validate(const LevelDataPreset& p, LoadContext& ctx);
};

struct SpawnUpgradesPreset {
    float ReduceDelayPerLevel = 0.1f;
    float MinSpawnDelay = 0.5f;
    int32_t AdditionalEnemiesPerLevel = 5;

    static void Reflect(TypeBuilder<SpawnUpgradesPreset>& t) {
        t.Field("ReduceDelayPerLevel", &SpawnUpgradesPreset::ReduceDelayPerLevel)
            .Range(0, 1)
            .Field("MinSpawnDelay", &SpawnUpgradesPreset::MinSpawnDelay)
            .Range(0, 3600)
            .Field("AdditionalEnemiesPerLevel", &SpawnUpgradesPreset::AdditionalEnemiesPerLevel)
            .Min(0);
    }
};

// The level record of the level being played (Part of every level component's start-up).
const LevelData& CurrentLevelData(const LevelDataPreset& preset);

} // namespace tl
