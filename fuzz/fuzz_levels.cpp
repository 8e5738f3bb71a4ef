// The level table and the enemy-count upgrade: a table that loads gives a row for every level
// number, and its counts and delays lie in their declared ranges.

#include "FuzzInput.h"
#include "enemies/LevelData.h"

#include <climits>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    auto json = fuzz::ParseInput(data, size);
    if (!json) return 0;
    LoadContext ctx("data/levels.json", nullptr, nullptr);
    LevelDataPreset table;
    if (FieldIO<LevelDataPreset>::Read(*json, table, ctx)) {
        for (int level : {INT_MIN, -1, 0, 1, 2, 3, 1000, INT_MAX}) {
            const LevelData& d = table.ForLevel(level);
            fuzz::Check(d.EnemyTotal >= 1 && d.SpawnCount >= 1 && d.EnemySpawnDelay >= 0.0f);
            fuzz::Check(!d.KillsToUpgrades.empty());
        }
    } else {
        fuzz::Check(ctx.Failed() && !ctx.Error()->Message().empty());
    }
    LoadContext upgradesCtx("data/spawn_upgrades.json", nullptr, nullptr);
    SpawnUpgradesPreset upgrades;
    if (FieldIO<SpawnUpgradesPreset>::Read(*json, upgrades, upgradesCtx))
        fuzz::Check(upgrades.AdditionalEnemiesPerLevel >= 0 && upgrades.MinSpawnDelay >= 0.0f);
    return 0;
}
