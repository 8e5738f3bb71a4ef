// Level selection: the exact subtractive generator, the scene of each level number, and the
// start scene's first run.

#include "core/LevelManager.h"
#include "core/RegisterCoreTypes.h"
#include "core/SubtractiveRandom.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// Checks level selection from the random draw up to the scene that ends up loaded. The first tests
// call the generator and SelectLevel directly, without an engine. The start scene tests then run
// scene 0 against a data folder, where a save file has to be written before Start, and a frame
// must pass before the resulting scene can be read.
TEST(SubtractiveRandom, FirstDrawOfSeedOneIsTheReferenceValue) {
    SubtractiveRandom r(1);
    EXPECT_EQ(r.NextDraw(), 534011718);
}

TEST(SubtractiveRandom, ExtremeSeedsDoNotOverflow) {
    // INT32_MIN has no positive counterpart in 32 bits, so it cannot simply be negated; it must
    // draw the same first value as INT32_MAX. Draws lie from 0 up to, but not including,
    // INT32_MAX.
    for (int32_t seed : {0, -1, INT32_MAX, INT32_MIN}) {
        SubtractiveRandom r(seed);
        for (int i = 0; i < 100; ++i) {
            const int32_t d = r.NextDraw();
            EXPECT_GE(d, 0);
            EXPECT_LT(d, INT32_MAX);
        }
    }
    EXPECT_EQ(SubtractiveRandom(INT32_MIN).NextDraw(), SubtractiveRandom(INT32_MAX).NextDraw());
}

TEST(LevelManager, SelectLevelMapsLevelNumbersToScenes) {
    struct Case {
        int level, scenes, range, expected;
    };
    // A level below the scene count maps to itself, as 20 of 21 does. From 21 on the scene is
    // drawn, and different levels may share one: 21 and 23 both give 8.
    const Case cases[] = {
        {1, 21, 3, 1},  {20, 21, 3, 20}, {21, 21, 3, 8}, {22, 21, 3, 17},
        {23, 21, 3, 8}, {24, 21, 3, 17}, {25, 21, 3, 9}, {9, 10, 3, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LevelManager::SelectLevel(c.level, c.scenes, c.range), c.expected) << "level " << c.level;
}

TEST(LevelManager, RandomScenesStayInTheAllowedRangeAndRepeat) {
    for (int range : {0, 3}) {
        // Level 10 is the first without a scene of its own when there are 10 scenes. With range 3
        // the draw must land in 4 to 9, and asking again must give the same scene.
        for (int level = 10; level < 200; ++level) {
            const int scene = LevelManager::SelectLevel(level, 10, range);
            EXPECT_GE(scene, range + 1);
            EXPECT_LE(scene, 9);
            EXPECT_EQ(scene, LevelManager::SelectLevel(level, 10, range));
        }
    }
}

struct StartSceneTest : ::testing::Test {
    StartSceneTest() { RegisterCoreTypes(); }
    test::TestEngine t{std::filesystem::path(TRAPLINE_FIXTURES) / "levels21"};
    std::filesystem::path SaveFile() const { return t.dataFolder / "Saved General Data.json"; }
};

TEST_F(StartSceneTest, SavedLevelTwentyFiveLoadsSceneNine) {
    ASSERT_TRUE(WriteFileAtomically(SaveFile(), R"({"CurrentLevel": 25})"));
    ASSERT_FALSE(t.engine.Start(0));
    t.Frames(1);
    // This agrees with the table above, where level 25 of 21 scenes gives 9. The saved number
    // itself stays 25.
    EXPECT_EQ(t.engine.CurrentSceneIndex(), 9);
    ASSERT_NE(LevelManager::Instance(), nullptr); // kept alive
    EXPECT_EQ(CurrentLevelNumber(), 25);
}

TEST_F(StartSceneTest, FirstRunSavesLevelOneAndLoadsIt) {
    ASSERT_FALSE(t.engine.Start(0));
    t.Frames(1);
    EXPECT_EQ(t.engine.CurrentSceneIndex(), 1);
    auto text = ReadWholeFile(SaveFile());
    ASSERT_TRUE(text);
    const auto json = nlohmann::ordered_json::parse(*text);
    EXPECT_EQ(json["CurrentLevel"], 1);
    EXPECT_EQ(json["TrapsUpgradesLevels"], nlohmann::ordered_json::array());
}

TEST_F(StartSceneTest, ProgressAdvancesOnlyThroughSaveProgress) {
    ASSERT_FALSE(t.engine.Start(0));
    t.Frames(1);
    LevelManager* m = LevelManager::Instance();
    // Loading alone does not move the level on, so scene 1 comes back; only after SaveProgress
    // does LoadLevel reach scene 2.
    m->LoadLevel(); // a defeat replays the same level
    t.Frames(1);
    EXPECT_EQ(t.engine.CurrentSceneIndex(), 1);
    m->SaveProgress(); // a victory
    m->LoadLevel();
    t.Frames(1);
    EXPECT_EQ(t.engine.CurrentSceneIndex(), 2);
}

TEST_F(StartSceneTest, TheLastLevelNumberStaysAtVictoryInsteadOfWrappingToOne) {
    // This is the largest 32-bit signed value, so adding one would overflow. SaveProgress must
    // leave it unchanged, and loading afterwards must still work.
    ASSERT_TRUE(WriteFileAtomically(SaveFile(), R"({"CurrentLevel": 2147483647})"));
    ASSERT_FALSE(t.engine.Start(0));
    t.Frames(1);
    LevelManager::Instance()->SaveProgress();
    EXPECT_EQ(nlohmann::ordered_json::parse(*ReadWholeFile(SaveFile()))["CurrentLevel"], 2147483647);
    LevelManager::Instance()->LoadLevel();
    t.Frames(1);
    EXPECT_FALSE(t.engine.Fault());
}

TEST_F(StartSceneTest, ALevelSceneOnItsOwnUsesTheTestLevel) {
    // Only the build list is loaded and scene 0 is not started, so the level number comes from the
    // component added here.
    ASSERT_FALSE(t.engine.LoadBuildList());
    SceneObject& o = t.scene().CreateObject("Test");
    o.Add<TestLevelManager>().TestLevel = 7;
    EXPECT_EQ(CurrentLevelNumber(), 7);
}

} // namespace
} // namespace tl
