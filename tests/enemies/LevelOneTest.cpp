// Level 1 played headless with its spawn points switched on directly and no traps: stickmen run
// down the track on the navmesh, jump into the shredder and escape until the star points are gone.

#include "core/GameStatesManager.h"
#include "enemies/SpawnersManager.h"
#include "enemies/WaveProgress.h"
#include "platform/ui/Graphic.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// Loads the real level 1 from the project's assets into a headless engine and plays it by stepping
// frames. The tests start the wave through GameStatesManager, then judge the result by the scene's
// objects and by the engine's recorded events. Loading runs no frame, so each test steps some
// before it looks at anything.
struct LevelOne : ::testing::Test {
    LevelOne() {
        const auto error = test::LoadGameLevel(t.engine, 1);
        EXPECT_FALSE(error) << *error;
    }
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == event;
        return n;
    }
    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
};

TEST_F(LevelOne, TheBarsAndStarGaugesShowFromTheFirstWave) {
    t.Frames(30);
    for (const char* path : {"Canvas/WaveBar", "Canvas/TotalBar", "Canvas/Stars"})
        EXPECT_FALSE(t.scene().FindObject(path)->ActiveInHierarchy()) << path << " before the first wave";
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    // Half a second at 60 frames a second. The bars must be fully shown by then, as the checks
    // below want the final opacity and scale.
    t.Frames(30);
    for (const char* path : {"Canvas/WaveBar", "Canvas/TotalBar", "Canvas/Stars"}) {
        SceneObject* o = t.scene().FindObject(path);
        ASSERT_NE(o, nullptr) << path;
        EXPECT_TRUE(o->ActiveInHierarchy()) << path;
    }
    EXPECT_FLOAT_EQ(t.scene().FindObject("Canvas/WaveBar")->Get<GroupOpacity>()->Alpha(), 1.0f);
    EXPECT_EQ(t.scene().FindObject("Canvas/Stars")->GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(t.scene().FindObject("Canvas/TotalBar/Label")->Get<Text>()->GetText(),
              "0/22"); // level 1's EnemyTotal
}

TEST_F(LevelOne, WithoutTrapsEveryStickmanEscapesAndTheLevelIsLost) {
    t.Frames(1);
    GameStatesManager* states = GameStatesManager::Instance();
    ASSERT_NE(states, nullptr);
    // Starting a wave does not switch the spawn points on, so they are activated here first.
    t.scene().FindObject("Spawners")->Get<SpawnersManager>()->ActivateAllSpawners();
    states->CallEnemiesWaveStart();
    // At most 7200 frames, two minutes of game time, so a level that never ends fails the check
    // below instead of hanging.
    for (int i = 0; i < 60 * 120 && states->Stage() != LevelStages::Endgame; ++i)
        t.Frames(1);
    EXPECT_EQ(states->Stage(), LevelStages::Endgame);
    EXPECT_GT(Count("spawn"), 8);
    EXPECT_EQ(Count("escape"), 9); // three stars of three points
    EXPECT_EQ(Count("defeat"), 1);
    EXPECT_EQ(Count("kill"), 0);
    EXPECT_EQ(t.engine.Events().Recorded().back()["event"], "level_end");
    // Setting this variable prints the events, one JSON object per line, without affecting the
    // result.
    if (std::getenv("TRAPLINE_DUMP_EVENTS"))
        for (const auto& e : t.engine.Events().Recorded())
            std::printf("%s\n", e.dump().c_str());
}

} // namespace
} // namespace tl
