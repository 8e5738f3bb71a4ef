// The finish screen: titles and rewards by the stars kept, the defeat reward, the unlock progress
// of the next trap kind, and the claim on level 1's real screen: credited once, the money flight
// starting the counter once, the next scene loaded in real time while the game speed is 0.

#include "core/GameStatesManager.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/FinishMenu.h"
#include "screens/ShredderStars.h"
#include "screens/WalletController.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

TEST(FinishScreen, TheVictoryRewardFollowsTheStarsKeptAndADefeatPaysAFifth) {
    struct Case {
        int hp1, hp2, hp3;
        int32_t reward;
        int stars;
        int32_t paid;
    };
    const Case cases[] = {
        {3, 3, 3, 75, 3, 75},   // no escape
        {0, 2, 2, 100, 2, 60},  // star points 2, 2, 2 and two escapes
        {0, 1, 3, 125, 2, 75},  //
        {0, 0, 1, 100, 1, 33},  //
        {0, 0, 0, 100, 0, 100}, // no points left: title and reward unchanged
    };
    for (const Case& c : cases) {
        const FinishMenu::Rating r = FinishMenu::RateVictory(c.hp1, c.hp2, c.hp3, c.reward);
        EXPECT_EQ(r.stars, c.stars) << c.hp1 << c.hp2 << c.hp3;
        EXPECT_EQ(r.reward, c.paid) << c.hp1 << c.hp2 << c.hp3;
    }
    EXPECT_EQ(FinishMenu::DefeatReward(100), 20);
    EXPECT_EQ(FinishMenu::DefeatReward(4), 0);
}

TEST(FinishScreen, TheUnlockCardRunsFromThisLevelsShareToTheNextAndHidesWhenAllAreUnlocked) {
    TrapsDataPreset traps;
    for (int level : {1, 1, 3, 6}) {
        TrapData trap;
        trap.UnlockLevel = level;
        traps.Traps.push_back(trap);
    }
    struct Case {
        int played;
        bool hidden;
        int trap;
        float from, to;
        bool unlocking;
    };
    const Case cases[] = {
        {1, false, 2, 0.0f, 0.5f, false},     {2, false, 2, 0.5f, 1.0f, true},
        {3, false, 3, 0.0f, 1 / 3.0f, false}, {4, false, 3, 1 / 3.0f, 2 / 3.0f, false},
        {5, false, 3, 2 / 3.0f, 1.0f, true},  {6, true, -1, 0, 0, false},
        {9, true, -1, 0, 0, false},           {2147483647, true, -1, 0, 0, false}, // the last level number
    };
    for (const Case& c : cases) {
        const FinishMenu::UnlockProgress p = FinishMenu::ComputeUnlockProgress(traps, c.played);
        EXPECT_EQ(p.hidden, c.hidden) << c.played;
        EXPECT_EQ(p.trapIndex, c.trap) << c.played;
        EXPECT_NEAR(p.startValue, c.from, 1e-5f) << c.played;
        EXPECT_NEAR(p.finalValue, c.to, 1e-5f) << c.played;
        EXPECT_EQ(p.unlocking, c.unlocking) << c.played;
    }
}

// Level 1's scene on its own (no start scene: a claim reloads the same scene), its stars set as
// a test needs them.
struct FinishWorld {
    FinishWorld() {
        const auto error = test::LoadGameLevel(t.engine, 1);
        EXPECT_FALSE(error) << *error;
        UiSystem::Of(t.scene()).SetViewport({540, 960});
        t.Frames(1);
        states = GameStatesManager::Instance();
        menu = t.scene().FindFirst<FinishMenu>();
        stars = menu->Stars();
        wallet = t.scene().FindFirst<WalletController>();
    }
    SceneObject& Find(const char* path) { return *t.scene().FindObject(path); }
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == event;
        return n;
    }
    // Frames until the claim button can be pressed, at most 5 s.
    void UntilPressable() {
        for (int i = 0; i < 300 && !menu->ButtonToPress(); ++i)
            t.Frames(1);
        ASSERT_NE(menu->ButtonToPress(), nullptr);
    }
    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    GameStatesManager* states = nullptr;
    FinishMenu* menu = nullptr;
    ShredderStars* stars = nullptr;
    WalletController* wallet = nullptr;
};
struct Finish : ::testing::Test, FinishWorld {};

TEST(FinishPanel, AVictoryShowsTheTitleStarsAndRewardOfThePointsKept) {
    struct Case {
        int hp1, hp2, hp3;
        const char* title;
        const char* reward; // level 1 pays 75
        float fills[3];
        int stars;
    };
    const Case cases[] = {
        {3, 3, 3, "title_stars3", "75", {1, 1, 1}, 3},
        {0, 2, 3, "title_stars2", "45", {0, 2 / 3.0f, 1}, 2},
        {0, 0, 1, "title_stars1", "25", {0, 0, 1 / 3.0f}, 1},
    };
    for (const Case& c : cases) {
        FinishWorld w;
        w.stars->Star1HP = c.hp1, w.stars->Star2HP = c.hp2, w.stars->Star3HP = c.hp3;
        w.states->CallVictory();
        w.t.Frames(120);
        EXPECT_EQ(w.Find("Canvas/FinishScreen/Title").Get<Image>()->Sprite(), c.title);
        EXPECT_EQ(w.Find("Canvas/FinishScreen/Reward/Value").Get<Text>()->GetText(), c.reward) << c.title;
        for (int i = 0; i < 3; ++i) {
            const std::string star = "Canvas/FinishScreen/Stars/Star" + std::to_string(i + 1) + "/Full";
            EXPECT_NEAR(w.Find(star.c_str()).Get<Image>()->FillAmount(), c.fills[i], 1e-5f) << c.title << i;
        }
        EXPECT_TRUE(w.Find("Canvas/FinishScreen/Claim").ActiveSelf());
        EXPECT_FALSE(w.Find("Canvas/FinishScreen/Restart").ActiveSelf());
        // After level 1 the card fills towards level 3's trap, and names it.
        EXPECT_EQ(w.Find("Canvas/FinishScreen/Card/Name").Get<Text>()->GetText(), "Lazer Gun");
        const auto& events = w.t.engine.Events().Recorded();
        const auto it = std::find_if(events.begin(), events.end(),
                                     [](const auto& e) { return e["event"] == "finish_shown"; });
        ASSERT_NE(it, events.end());
        EXPECT_EQ((*it)["stars"], c.stars);
    }
}

TEST_F(Finish, ADefeatBreaksTheShredderAndOffersARestartWithAFifth) {
    menu->DealDamage();
    for (int i = 0; i < 8; ++i)
        menu->DealDamage(); // 3 + 3 + 3 points
    ASSERT_EQ(states->Stage(), LevelStages::Endgame);
    t.Frames(120);
    EXPECT_EQ(Find("Canvas/FinishScreen/Title").Get<Image>()->Sprite(), "title_defeat");
    EXPECT_EQ(menu->Reward(), 15);
    EXPECT_TRUE(Find("Shredder/Broken").ActiveSelf());
    EXPECT_TRUE(Find("Canvas/FinishScreen/Restart").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/FinishScreen/Claim").ActiveSelf());
    EXPECT_FALSE(Find("Canvas/FinishScreen/Card").ActiveSelf());
}

// The second-last kill clears a wave and the last one wins, in one frame: the offer that opened
// goes with the level, and nothing pressed afterwards takes the level back into play.
TEST_F(Finish, AnOfferOpenedAsTheLevelIsWonClosesAndCannotRestartTheWave) {
    CardsSelectorMenu* cards = t.scene().FindFirst<CardsSelectorMenu>(true);
    ASSERT_NE(cards, nullptr);
    states->CallEnemiesWaveStart();
    t.Frames(2);
    states->CallTrapTypeSelectionStart();
    ASSERT_FALSE(cards->ShownCards().empty());
    states->CallVictory();
    EXPECT_TRUE(cards->ShownCards().empty());
    for (auto call :
         {&GameStatesManager::CallEnemiesWaveStart, &GameStatesManager::CallTrapTypeSelectionStart,
          &GameStatesManager::CallTrapPostSelectionStart}) {
        (states->*call)();
        EXPECT_EQ(states->Stage(), LevelStages::Endgame);
    }
    t.Frames(120);
    EXPECT_TRUE(cards->ShownCards().empty());
    EXPECT_EQ(Count("finish_shown"), 1);
}

TEST_F(Finish, AClaimCreditsOnceFliesTheMoneyAndLoadsTheSceneAfterTheFlightInRealTime) {
    states->CallVictory();
    UntilPressable();
    t.engine.Time().SetTimeScale(0.0f); // everything after the claim runs on real time
    const int sceneLoads = Count("scene_loaded");
    menu->NextLevel();
    menu->NextLevel(); // a second press while the flight runs
    EXPECT_EQ(Count("reward_claimed"), 1);
    EXPECT_EQ(wallet->Money(), 75);
    EXPECT_EQ(menu->ButtonToPress(), nullptr);
    // The counter starts with the first icon to land (1.2 to 1.5 s) and counts for 0.5 s: had a
    // later icon restarted it, it would end later than 0.5 s after it started.
    int started = -1, ended = -1, loaded = -1;
    for (int frame = 1; frame <= 300 && loaded < 0; ++frame) {
        t.Frames(1);
        if (Count("scene_loaded") > sceneLoads) {
            loaded = frame;
            break;
        }
        if (started < 0 && wallet->ShownMoney() > 0.0f) started = frame;
        if (started >= 0 && ended < 0 && wallet->ShownMoney() >= 75.0f) ended = frame;
    }
    EXPECT_GE(started, 72);
    EXPECT_LE(started, 92);
    EXPECT_NEAR(ended - started, 30, 2);
    // One scene load, 0.5 + 1.5 + 0.2 s after the claim.
    EXPECT_NEAR(loaded, 132, 2);
    t.Frames(300);
    EXPECT_EQ(Count("scene_loaded"), sceneLoads + 1);
    EXPECT_EQ(Count("money"), 1);
}

} // namespace
} // namespace tl
