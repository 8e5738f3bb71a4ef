/*
 * Sets the limits of the level table, checks loaded rows and picks the row for a level number.
 * Reflect bounds the values, and the Validate functions repeat the checks that play depends on and
 * refuse empty lists. CurrentLevelData is the shortcut that looks up the level being played.
 */
#include "enemies/LevelData.h"

#include "core/LevelManager.h"

#include <algorithm>

namespace tl {

void LevelData::Reflect(TypeBuilder<LevelData>& t) {
    t.Field("EnemyTotal", &LevelData::EnemyTotal)
        .Min(1)
        .Field("EnemySpawnDelay", &LevelData::EnemySpawnDelay)
        .Range(0, 3600)
        .Field("SpawnCount", &LevelData::SpawnCount)
        .Min(1)
        .Field("KillsToUpgrades", &LevelData::KillsToUpgrades)
        .Min(1)
        .Field("Reward", &LevelData::Reward)
        .Min(0)
        .Field("Star1", &LevelData::Star1)
        .Min(1)
        .Field("Star2", &LevelData::Star2)
        .Min(1)
        .Field("Star3", &LevelData::Star3)
        .Min(1);
}

bool LevelData::Validate(const LevelData& d, LoadContext& ctx) {
    // The ranges check what a row says; a row that leaves the total out keeps the default of 0,
    // and a wave with no enemies would never end.
    if (d.EnemyTotal < 1) {
        // Kept in a named local so that it is still alive when Fail runs; the same goes for the
        // other keys below.
        auto k = ctx.Key("EnemyTotal");
        return ctx.Fail("a whole number of at least 1 (the row has no enemies)");
    }
    if (d.KillsToUpgrades.empty()) {
        auto k = ctx.Key("KillsToUpgrades");
        return ctx.Fail("at least one wave quota");
    }
    // Stops at the first bad quota: {10, 0, 5} fails at index 1.
    for (size_t i = 0; i < d.KillsToUpgrades.size(); ++i)
        if (d.KillsToUpgrades[i] <= 0) {
            auto k = ctx.Key("KillsToUpgrades");
            auto ki = ctx.Index(i);
            return ctx.Fail("a wave quota of at least 1 kill");
        }
    // Pairs each value with its field name, so the failure can point at the star that is wrong.
    const struct {
        const char* name;
        int32_t value;
    } stars[] = {{"Star1", d.Star1}, {"Star2", d.Star2}, {"Star3", d.Star3}};
    for (const auto& s : stars)
        if (s.value <= 0) {
            auto k = ctx.Key(s.name);
            return ctx.Fail("a star worth at least 1 point");
        }
    return true;
}

// ForLevel relies on this: with no rows it would still read index 0.
bool LevelDataPreset::Validate(const LevelDataPreset& p, LoadContext& ctx) {
    if (p.Data.empty()) {
        auto k = ctx.Key("Data");
        return ctx.Fail("at least one level");
    }
    return true;
}

// Levels past the end repeat the last row and those below 1 get the first: with 10 rows, level 25
// clamps from 24 to index 9. The returned reference points into Data, so it lasts only as long as
// that vector is left unchanged.
const LevelData& LevelDataPreset::ForLevel(int level) const {
    // In 64 bits: a saved level number may be anything an int holds, INT_MIN included.
    const long long last = static_cast<long long>(Data.size()) - 1;
    return Data[static_cast<size_t>(std::clamp(static_cast<long long>(level) - 1, 0LL, std::max(0LL, last)))];
}

const LevelData& CurrentLevelData(const LevelDataPreset& preset) {
    return preset.ForLevel(CurrentLevelNumber());
}

} // namespace tl
