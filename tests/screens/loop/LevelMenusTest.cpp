// The in-level menus on level 1's real HUD: the post icons, pausing and resuming (by the button
// and by the application going to the background), and the end menus' counting.

#include "core/GameStatesManager.h"
#include "core/TimescaleManager.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/EndgameMenu.h"
#include "screens/GamePause.h"
#include "screens/PostStatusController.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"
#include "ui/OutlinedText.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Each test loads level 1 into an engine of its own, calls the states manager, the pause object or
// a menu directly, and reads back which HUD objects are active or what their text says. Menus open
// and close over time, so frames are stepped between a call and a check of what is shown; 60
// frames stand for one second. Fixture tests inherit this world, while the pause test builds one
// per case so that a time scale left by one case cannot reach the next.
struct MenusWorld {
    MenusWorld() {
        const auto error = test::LoadGameLevel(t.engine, 1);
        EXPECT_FALSE(error) << *error;
        UiSystem::Of(t.scene()).SetViewport({540, 960});
        t.Frames(1);
        states = GameStatesManager::Instance();
        pause = GamePause::Instance();
    }
    // Reads the object's own flag and not its parents', so an icon can count as shown while the
    // row that holds it is hidden. The path must exist, as the result is used unchecked.
    bool Shown(const std::string& path) { return t.scene().FindObject("Canvas/Menus/" + path)->ActiveSelf(); }
    float Scale() { return t.engine.Time().TimeScale(); }
    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    GameStatesManager* states = nullptr;
    GamePause* pause = nullptr;
};
struct Menus : ::testing::Test, MenusWorld {};

TEST_F(Menus, OneIconPerPostShowsWithTheFirstOfferAndFillsFromTheFirst) {
    // Level 1 has two posts that take traps and a row of six icons.
    const bool expected[] = {true, true, false, false, false, false};
    // The icons are already matched to the posts while the row itself is still hidden; the first
    // offer only has to reveal the row.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Shown("PostIcons/Row/Post" + std::to_string(i + 1)), expected[i]) << i;
    EXPECT_FALSE(Shown("PostIcons/Row"));
    states->CallTrapTypeSelectionStart();
    t.Frames(30);
    EXPECT_TRUE(Shown("PostIcons/Row"));
    t.scene().FindFirst<PostStatusController>()->IncreaseEnabledPostsIcons();
    t.Frames(30);
    EXPECT_TRUE(Shown("PostIcons/Row/Post1/Full"));
    EXPECT_FALSE(Shown("PostIcons/Row/Post2/Full"));
    states->CallVictory();
    t.Frames(60);
    EXPECT_FALSE(Shown("PostIcons/Row"));
}

TEST(Pause, StopsGameTimeAndResumeGivesBackTheSpeedTheGameHad) {
    struct Case {
        const char* when;
        bool frozenBetweenWaves;
        float afterResume;
    };
    for (const Case c : {Case{"during a wave", false, 1.0f}, Case{"between waves", true, 0.0f}}) {
        MenusWorld w;
        w.states->CallEnemiesWaveStart();
        if (c.frozenBetweenWaves) TimescaleManager::Instance()->Pause();
        w.t.Frames(2);
        w.pause->Pause();
        w.t.Frames(60); // the menu opens on real time
        EXPECT_EQ(w.Scale(), 0.0f) << c.when;
        EXPECT_TRUE(w.Shown("PauseMenu/Resume")) << c.when;
        EXPECT_TRUE(w.Shown("HapticButton")) << c.when; // the vibration switch takes the pause button's place
        EXPECT_FALSE(w.Shown("PauseButton")) << c.when;
        w.pause->Resume();
        w.t.Frames(90); // a wave counts 3-2-1 first
        EXPECT_EQ(w.Scale(), c.afterResume) << c.when;
        EXPECT_FALSE(w.Shown("PauseMenu/Resume")) << c.when;
        EXPECT_TRUE(w.Shown("PauseButton")) << c.when;
    }
}

TEST_F(Menus, GoingToTheBackgroundPausesALevelInPlayAndComingBackLeavesItPaused) {
    states->CallEnemiesWaveStart();
    t.Frames(2);
    t.engine.SetAppPaused(true);
    t.engine.SetAppPaused(false);
    t.Frames(60);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(Shown("PauseMenu/Resume"));
    pause->Resume();
    t.Frames(90); // the resume's countdown
    states->CallVictory();
    t.engine.SetAppPaused(true); // the finish screen is up: nothing to pause
    EXPECT_FALSE(pause->IsPaused());
}

TEST_F(Menus, AnEndMenuCountsItsRewardAfterItsDelayAndShowsTheWaveNumber) {
    EndgameMenu* menu = t.scene().FindObject("Canvas/Menus/VictoryMenu")->Get<EndgameMenu>();
    Text* reward = t.scene().FindObject("Canvas/Menus/VictoryMenu/Reward")->Get<Text>();
    t.engine.Time().SetTimeScale(0.0f);
    menu->SetReward(250);
    // At 60 frames a second the checks fall at about 0.9 s, 1.5 s and 2.5 s: before the count,
    // inside it and after it. With the time scale at 0, both the delay and the count must run on
    // real time.
    t.Frames(55); // within the 1 s delay
    EXPECT_EQ(reward->GetText(), "0");
    t.Frames(35);
    const int halfway = std::stoi(reward->GetText());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, 250);
    t.Frames(60);
    EXPECT_EQ(reward->GetText(), "250");
    menu->SetLevelNumber(12);
    EXPECT_EQ(t.scene().FindObject("Canvas/Menus/VictoryMenu/Wave")->Get<OutlinedText>()->Value(), "WAVE 12");
}

} // namespace
} // namespace tl
