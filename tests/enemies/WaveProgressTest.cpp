// The referee of a level: wave quotas freeze the game speed, the total decides victory, the last
// star point decides defeat, and nothing counts after the end.

#include "enemies/WaveProgress.h"
#include "core/GameStatesManager.h"
#include "core/TimescaleManager.h"
#include "enemies/SpawnersManager.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "support/AllTypes.h"
#include "support/FinishMenuParts.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tl {
namespace {

// A loaded level with its first wave started. The tests then drive IncreaseProgressCounter by
// hand, passing true for a kill and false for an escape, and watch the events, labels and counters
// that follow.
struct Referee {
    explicit Referee(int enemyTotal = 10, const char* upgrades = R"({})") {
        test::RegisterGameTypes();
        std::filesystem::create_directories(assets / "data");
        // The first quota is 3 kills and the second 5. The three stars hold one point each, so the
        // third escape is the one that can cost the level.
        std::ofstream(assets / "data" / "levels.json")
            << R"({"Data": [{"EnemyTotal": )" << enemyTotal
            << R"(, "KillsToUpgrades": [3, 5], "Star1": 1, "Star2": 1, "Star3": 1}]})";
        std::ofstream(assets / "data" / "upgrades.json") << upgrades;
        test::CopyTrapCatalogue(assets);
        // The files have to be on disk before this call, because the scene's components name them
        // as assets. WaveProgress and SpawnersManager both refer to the same levels.json, so
        // enemyTotal is the same for the two.
        auto error = SceneLoader(t.scene(), t.engine.Assets())
                         .LoadSceneJson(Json::parse(R"({"objects": [
          {"name": "Level", "components": [{"type": "GameStatesManager"}, {"type": "TimescaleManager"}, )" +
                                                    test::FinishMenuComponent() + R"(,
             {"type": "WaveProgress", "_preset": {"asset": "data/levels.json"},
              "_waveNumberText": {"ref": "Label"}, "_totalText": {"ref": "Total"},
              "_waveBarAppearer": {"ref": "WaveBar"}, "_waveLine": {"ref": "WaveBar"},
              "_totalBarAppearer": {"ref": "TotalBar"}, "_totalLine": {"ref": "TotalBar"}}]},
          {"name": "WaveBar", "components": [{"type": "ScaleController"}, {"type": "Image"}]},
          {"name": "TotalBar", "components": [{"type": "ScaleController"}, {"type": "Image"}]},
          {"name": "Spawners", "components": [{"type": "SpawnersManager", "_preset": {"asset": "data/levels.json"},
              "_upgradePreset": {"asset": "data/upgrades.json"}}]},
          {"name": "Label", "components": [{"type": "Text"}]}, {"name": "Total", "components": [{"type": "Text"}]},
          )" + test::FinishMenuPartsObject() + R"(,
          {"name": "Stars", "components": [{"type": "ShredderStars", "Star1": {"ref": "Stars/A"},
              "Star2": {"ref": "Stars/B"}, "Star3": {"ref": "Stars/C"}, "_shredderStarsAppearer": {"ref": "Stars"},
              "_pointsText": {"ref": "Stars/Hearts"}}, {"type": "ScaleController"},
              {"type": "UIElement", "_appearers": [{"ref": "Stars"}]}], "children": [
            {"name": "Hearts", "components": [{"type": "Text"}]},
            {"name": "A", "components": [{"type": "Image"}, {"type": "FinishStar", "_fullStar": {"ref": "Stars/A"}}]},
            {"name": "B", "components": [{"type": "Image"}, {"type": "FinishStar", "_fullStar": {"ref": "Stars/B"}}]},
            {"name": "C", "components": [{"type": "Image"}, {"type": "FinishStar", "_fullStar": {"ref": "Stars/C"}}]}]}]})"),
                                        "level.json");
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        states = GameStatesManager::Instance();
        progress = WaveProgress::Instance();
        // Starts the first wave for every test, so a test calls this itself only after it has
        // cleared a quota.
        states->CallEnemiesWaveStart();
        t.Frames(1);
    }
    std::string Label(const char* name) { return t.scene().FindObject(name)->Get<Text>()->GetText(); }
    // Declared before the engine, because members are initialised in this order and t is built
    // from this path.
    std::filesystem::path assets = test::MakeTempFolder("referee");
    test::TestEngine t{assets};
    GameStatesManager* states = nullptr;
    WaveProgress* progress = nullptr;
};

TEST(WaveProgress, AQuotaEndsTheWaveFreezesTheGameAndTheNextWaveRestoresIt) {
    Referee r;
    int cleared = 0;
    r.states->EnemiesWaveCleared.Add(nullptr, [&] { ++cleared; });
    // Two kills are one short of the first quota of 3, so the wave must still be open.
    for (int i = 0; i < 2; ++i)
        r.progress->IncreaseProgressCounter(true);
    EXPECT_EQ(cleared, 0);
    r.progress->IncreaseProgressCounter(true);
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(r.t.engine.Time().TimeScale(), 0.0f);
    EXPECT_TRUE(TimescaleManager::Instance()->Paused());
    EXPECT_EQ(r.Label("Label"), "UPGRADE 2");
    EXPECT_EQ(r.progress->CurrentKillToUpgrade(), 5);
    EXPECT_EQ(r.states->Stage(), LevelStages::TrapTypeSelection); // the next card offer
    // The time scale is 0 through these frames, so the total's text has to reach 3/10 without game
    // time passing.
    r.t.Frames(120);
    EXPECT_EQ(r.Label("Total"), "3/10");
    r.states->CallEnemiesWaveStart();
    EXPECT_EQ(r.t.engine.Time().TimeScale(), 1.0f);
}

TEST(WaveProgress, EscapesCountTowardsTheTotalOnlyAndTheTotalWins) {
    Referee r;
    int victories = 0, cleared = 0;
    r.states->Victory.Add(nullptr, [&] { ++victories; });
    r.states->EnemiesWaveCleared.Add(nullptr, [&] { ++cleared; });
    r.progress->IncreaseProgressCounter(false);
    r.progress->IncreaseProgressCounter(false);
    EXPECT_EQ(r.progress->WaveKillCounter(), 0);
    EXPECT_EQ(r.progress->TotalKillCounter(), 2);
    // With the two escapes the total reaches 9, one short of the end. Kills one to three fill the
    // first quota, and the other four are still counted although no wave start came between.
    for (int i = 0; i < 7; ++i)
        r.progress->IncreaseProgressCounter(true); // waves of 3, then 4 of 5
    EXPECT_EQ(cleared, 1);
    r.states->CallEnemiesWaveStart();
    r.progress->IncreaseProgressCounter(true); // the tenth: also a quota of 5, but the level is won
    EXPECT_EQ(victories, 1);
    // Still one: the kill that reaches the total raises Victory alone, without also clearing the
    // wave.
    EXPECT_EQ(cleared, 1);
    EXPECT_EQ(r.states->Stage(), LevelStages::Endgame);
    r.progress->IncreaseProgressCounter(false); // nothing counts after the end
    EXPECT_EQ(r.progress->TotalKillCounter(), 10);
}

TEST(WaveProgress, TheEscapeThatTakesTheLastPointLosesAndNothingFollows) {
    Referee r;
    int victories = 0, defeats = 0;
    r.states->Victory.Add(nullptr, [&] { ++victories; });
    r.states->Defeat.Add(nullptr, [&] { ++defeats; });
    // Seven kills and the three escapes below make exactly 10, so the last escape reaches the
    // total and takes the last star point in one call. Defeat has to win over victory there.
    for (int i = 0; i < 7; ++i)
        r.progress->IncreaseProgressCounter(true);
    r.states->CallEnemiesWaveStart();
    for (int i = 0; i < 3; ++i)
        r.progress->IncreaseProgressCounter(false); // the tenth takes the last point
    EXPECT_EQ(defeats, 1);
    EXPECT_EQ(victories, 0);
    r.progress->IncreaseProgressCounter(true);
    EXPECT_EQ(r.progress->TotalKillCounter(), 10);
}

TEST(WaveProgress, AnEnemyCountUpgradeGrowsTheTotal) {
    Referee r;
    SpawnersManager* s = r.t.scene().FindObject("Spawners")->Get<SpawnersManager>();
    // The upgrades file is an empty object here, so the step comes from the defaults: 10 + 5 = 15.
    // The label below must follow the spawner's raised count, not the 10 in levels.json.
    s->Upgrade(1);
    EXPECT_EQ(s->TotalEnemiesCount(), 15); // five more by default
    r.progress->IncreaseProgressCounter(true);
    r.t.Frames(60);
    EXPECT_EQ(r.Label("Total"), "1/15");
}

// Totals near the top of an int stay there instead of wrapping negative (which would end the
// level at once, or never).
TEST(WaveProgress, EnemyCountUpgradesNearTheIntLimitSaturate) {
    struct Case {
        int enemyTotal;
        const char* upgrades;
    };
    // The first case starts at the top of a 32-bit int, so adding even 5 would overflow. The
    // second starts 647 below it and adds the largest int, so the sum leaves the range on the
    // first upgrade.
    const Case cases[] = {{2147483647, R"({"AdditionalEnemiesPerLevel": 5})"},
                          {2147483000, R"({"AdditionalEnemiesPerLevel": 2147483647})"}};
    for (const Case& c : cases) {
        Referee r(c.enemyTotal, c.upgrades);
        SpawnersManager* s = r.t.scene().FindObject("Spawners")->Get<SpawnersManager>();
        s->Upgrade(1);
        s->Upgrade(2);
        EXPECT_EQ(s->TotalEnemiesCount(), 2147483647) << c.enemyTotal;
        EXPECT_GT(s->RemainingSpawnCount(), 0) << c.enemyTotal;
    }
}

TEST(SpawnersManager, UpgradeDelaysComeFromTheBaseDelayAndAreClamped) {
    Referee r;
    SpawnersManager* s = r.t.scene().FindObject("Spawners")->Get<SpawnersManager>();
    // Base delay 1 s (the record's default), 0.1 per level, at least 0.5 s.
    const struct {
        int level;
        float delay;
    } cases[] = {{1, 0.9f}, {2, 0.8f}, {5, 0.5f}, {9, 0.5f}};
    // One spawner takes the levels in turn, which shows that each delay is worked out afresh from
    // the base: level 2 after level 1 gives 1 - 2 * 0.1 = 0.8, where subtracting from the earlier
    // 0.9 would give 0.7. Level 9 would come to 0.1 and is held at 0.5.
    for (auto c : cases) {
        s->Upgrade(c.level);
        EXPECT_NEAR(s->CurrentSpawnDelay(), c.delay, 1e-6f) << c.level;
    }
}

} // namespace
} // namespace tl
