// The level table refuses rows that would soft-lock or break a level, naming the file, the
// JSON path and the range; any level number, however far out, picks a row.

#include "enemies/LevelData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <climits>

namespace tl {
namespace {

// Feeds JSON text to the FieldIO readers of the level table and the spawn upgrades, then looks
// rows up in a table built in memory. A refused read returns false and leaves the file, the JSON
// path and a message in the LoadContext, which is why every read gets a new context and a new
// target. The lookup test needs no JSON and checks only how a level number is brought into the
// table's range.
TEST(LevelData, RowsThatWouldStallALevelFailToLoad) {
    struct Case {
        const char* row; // fields over a valid row
        const char* path;
        const char* expected;
    };
    // 1e308 is a valid double but too big for a float, while 1e30 fits a float and fails on the
    // 3600 limit, hence the two messages. 4294967297 cut to 32 bits would be 1 and pass as a valid
    // total.
    const Case cases[] = {
        {R"("EnemyTotal": 0)", "/Data/0/EnemyTotal", "a whole number of at least 1 (got 0)"},
        {R"("EnemyTotal": -4)", "/Data/0/EnemyTotal", "at least 1"},
        {R"("SpawnCount": 0)", "/Data/0/SpawnCount", "a whole number of at least 1"},
        {R"("EnemySpawnDelay": 1e308)", "/Data/0/EnemySpawnDelay", "float range"},
        {R"("EnemySpawnDelay": 1e30)", "/Data/0/EnemySpawnDelay", "a number from 0 to 3600"},
        {R"("EnemySpawnDelay": -1)", "/Data/0/EnemySpawnDelay", "a number from 0 to 3600"},
        {R"("EnemyTotal": 4294967297)", "/Data/0/EnemyTotal", "from -2147483648 to 2147483647"},
        {R"("KillsToUpgrades": [3, 1099511627776])", "/Data/0/KillsToUpgrades/1", "from -2147483648"},
        {R"("KillsToUpgrades": [-1099511627776])", "/Data/0/KillsToUpgrades/0", "from -2147483648"},
        {R"("KillsToUpgrades": [3, 0])", "/Data/0/KillsToUpgrades/1", "at least 1"},
        {R"("Reward": -5)", "/Data/0/Reward", "at least 0"},
    };
    for (const Case& c : cases) {
        // The case's field comes last in the row. Where it repeats EnemyTotal or KillsToUpgrades,
        // the parser keeps the later value, so 0 replaces 10.
        const std::string text =
            std::string(R"({"Data": [{"EnemyTotal": 10, "KillsToUpgrades": [3], )") + c.row + "}]}";
        LoadContext ctx("data/levels.json", nullptr, nullptr);
        LevelDataPreset table;
        EXPECT_FALSE(FieldIO<LevelDataPreset>::Read(Json::parse(text), table, ctx)) << c.row;
        ASSERT_TRUE(ctx.Error()) << c.row;
        EXPECT_EQ(ctx.Error()->file, "data/levels.json");
        EXPECT_EQ(ctx.Error()->path, c.path) << c.row;
        EXPECT_NE(ctx.Error()->Message().find(c.expected), std::string::npos) << ctx.Error()->Message();
    }
}

TEST(LevelData, UpgradeTuningOutsideItsRangesFailsToLoad) {
    const char* bad[] = {R"({"AdditionalEnemiesPerLevel": -3})", R"({"ReduceDelayPerLevel": 2})",
                         R"({"MinSpawnDelay": -1})"};
    for (const char* text : bad) {
        LoadContext ctx("data/spawn_upgrades.json", nullptr, nullptr);
        SpawnUpgradesPreset preset;
        EXPECT_FALSE(FieldIO<SpawnUpgradesPreset>::Read(Json::parse(text), preset, ctx)) << text;
    }
}

// Found by fuzzing: a row that leaves EnemyTotal out keeps the default of 0, which no range sees.
TEST(LevelData, ARowWithoutAnEnemyTotalFailsToLoad) {
    LoadContext ctx("data/levels.json", nullptr, nullptr);
    LevelDataPreset table;
    EXPECT_FALSE(FieldIO<LevelDataPreset>::Read(
        Json::parse(R"({"Data": [{"EnemyTotal": 16, "KillsToUpgrades": [3]}, {"KillsToUpgrades": [8]}]})"),
        table, ctx));
    ASSERT_TRUE(ctx.Error());
    // Row 0 is complete, so the path must name index 1 and the field that is absent from it.
    EXPECT_EQ(ctx.Error()->path, "/Data/1/EnemyTotal");
    EXPECT_NE(ctx.Error()->Message().find("at least 1"), std::string::npos) << ctx.Error()->Message();
}

// Found by fuzzing: level INT_MIN made `level - 1` overflow.
TEST(LevelData, AnyLevelNumberPicksARow) {
    LevelDataPreset table;
    table.Data.resize(3);
    // Each row's Reward is its own index, so the Reward returned tells which row was picked.
    for (size_t i = 0; i < table.Data.size(); ++i)
        table.Data[i].Reward = static_cast<int>(i);
    // Level n takes row n - 1, held within 0 to 2: level 3 gives row 2, level 4 stays there, and 0
    // or below gives row 0.
    const struct {
        int level;
        int row;
    } cases[] = {{INT_MIN, 0}, {-1, 0}, {0, 0}, {1, 0}, {3, 2}, {4, 2}, {INT_MAX, 2}};
    for (auto c : cases)
        EXPECT_EQ(table.ForLevel(c.level).Reward, c.row) << c.level;
}

} // namespace
} // namespace tl
