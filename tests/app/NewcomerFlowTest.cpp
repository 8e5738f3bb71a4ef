// A newcomer's taps on the shipped levels, from the start scene with a save: a post tapped
// through the open shop, the pause menu's ways out and its resume, and the guided level's steps.

#include "app/BotTargets.h"
#include "app/CommandLine.h"
#include "app/Run.h"
#include "core/GameStatesManager.h"
#include "core/SaveLoadManager.h"
#include "platform/outside/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasCollector.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/CampaignCompleteMenu.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/GamePause.h"
#include "screens/HomeScreen.h"
#include "screens/ICard.h"
#include "screens/ShopMenu.h"
#include "screens/SwipeSelector.h"
#include "screens/Tutorial.h"
#include "support/TestEngine.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace tl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The game from its start scene over a save written first; no bot: the test taps.
struct Newcomer {
    explicit Newcomer(const Json& save) : folder(test::MakeTempFolder("newcomer")) {
        std::ofstream(folder / "Saved General Data.json") << save.dump();
        options.headless = true;
        options.seed = 7;
        options.frames = 0;
        options.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        options.dataDir = folder;
        engine = StartEngine(options);
        if (engine) engine->Events().SetRecording(true);
    }
    ~Newcomer() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    glm::vec2 Screen() const { return {float(options.width), float(options.height)}; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SetScreenSize(*engine, Screen());
            engine->Frame(1.0f / 60.0f);
        }
    }
    void Tap(glm::vec2 at) {
        engine->Input().PressPointer(at);
        Frames(1);
        engine->Input().ReleasePointer(at);
        Frames(1);
    }
    // Runs frames until the level scene has started (the start scene loads the saved level).
    bool ReachLevel() {
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (engine->CurrentSceneIndex() > 0 && GameStatesManager::Instance()) {
                Frames(30);
                return true;
            }
        }
        return false;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : engine->Events().Recorded())
            n += e["event"] == name;
        return n;
    }
    std::vector<std::string> Sequence(const std::string& name, const char* field) const {
        std::vector<std::string> out;
        for (const auto& e : engine->Events().Recorded())
            if (e["event"] == name) out.push_back(e[field]);
        return out;
    }
    const UiSystem& Ui() { return UiSystem::Of(engine->GetScene()); }
    glm::vec2 CentreOf(const char* path) {
        SceneObject* o = engine->GetScene().FindObject(path);
        return o && o->Get<UiRect>() ? Ui().WidgetCenterPixels(*o->Get<UiRect>()) : glm::vec2(-1.0f);
    }
    LevelStages Stage() const { return GameStatesManager::Instance()->Stage(); }
    // The UI as the renderer gets it at the test's screen size, in painting order.
    RenderList PaintedUi() {
        if (!spritesLoaded) {
            std::string error;
            spritesLoaded = sprites.LoadFile(TRAPLINE_SOURCE_DIR "/assets/ui/sprites.json", &error);
            EXPECT_TRUE(spritesLoaded) << error;
        }
        RenderList list;
        CanvasCollector().Collect(engine->GetScene(), list, Screen(), sprites);
        return list;
    }
    bool Active(const char* path) {
        SceneObject* o = engine->GetScene().FindObject(path);
        return o && o->ActiveInHierarchy();
    }
    void PressKey(Key key) {
        engine->Input().SetKey(key, true);
        Frames(1);
        engine->Input().SetKey(key, false);
        Frames(1);
    }
    // From the post selection at level start: a free post, then the first card, as a player would.
    // The level's opening shop may cover a post: flows that are not about the shop close it first.
    void CloseShop() {
        if (ShopMenu* shop = engine->GetScene().FindFirst<ShopMenu>(); shop && !shop->IsHidden()) {
            shop->Hide();
            Frames(30);
        }
    }
    bool StartWave() {
        CloseShop();
        const std::vector<glm::vec2> posts = FreePostPoints(*engine);
        if (posts.empty()) return false;
        Tap(posts.front());
        for (int i = 0; i < 120 && ShownCardPoints(*engine).empty(); ++i)
            Frames(1);
        const std::vector<glm::vec2> cards = ShownCardPoints(*engine);
        if (cards.empty()) return false;
        Tap(cards.front());
        Frames(60);
        return Stage() == LevelStages::EnemiesWave;
    }

    Platform platform;
    fs::path folder;
    CommandLine options;
    std::unique_ptr<Engine> engine;
    SpriteAtlas sprites;
    bool spritesLoaded = false;
};

Json PassedSave(int level) {
    return {{"MoneyInitialized", true}, {"TutorialPassed", true}, {"CurrentLevel", level}, {"Money", 0}};
}

// Where in the painting order the first text run of `text`, or the first quad of `color`, comes
// (-1: not painted).
int PaintedAt(const RenderList& list, const std::string& text) {
    for (size_t i = 0; i < list.UiOrder().size(); ++i)
        if (const RenderList::UiEntry e = list.UiOrder()[i];
            e.kind == RenderList::UiKind::Text && list.UiTexts()[e.index].text == text)
            return static_cast<int>(i);
    return -1;
}
const UiTextItem* PaintedText(const RenderList& list, const std::string& text) {
    const int at = PaintedAt(list, text);
    return at < 0 ? nullptr : &list.UiTexts()[list.UiOrder()[static_cast<size_t>(at)].index];
}
int PaintedAt(const RenderList& list, Color color) {
    for (size_t i = 0; i < list.UiOrder().size(); ++i)
        if (const RenderList::UiEntry e = list.UiOrder()[i];
            e.kind == RenderList::UiKind::Quad && list.UiQuads()[e.index].color == color)
            return static_cast<int>(i);
    return -1;
}

TEST(ShopTapThrough, AFreePostTappedThroughTheShopsCarouselClosesTheShopAndOpensTheOffer) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    ShopMenu* shop = g.engine->GetScene().FindFirst<ShopMenu>();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->IsHidden());
    ASSERT_EQ(g.Stage(), LevelStages::TrapPostSelection);

    // A free post that the carousel's bare area covers on screen.
    Camera* camera = Camera::Main(g.engine->GetScene());
    TrapsManager* traps = g.engine->GetScene().FindFirst<TrapsManager>();
    std::optional<glm::vec2> under;
    for (const Ref<TrapPost>& post : traps->Posts()) {
        const glm::vec3 s =
            camera->WorldToScreenPoint(post->GetTransform().Position() + glm::vec3(0, 0.6f, 0));
        const Graphic* hit = g.Ui().HitTest({s.x, s.y});
        if (s.z > 0 && hit && hit->Object().Name() == "Carousel") under = glm::vec2(s.x, s.y);
    }
    ASSERT_TRUE(under) << "no post of level 3 lies under the shop's carousel";

    g.Tap(*under);
    EXPECT_EQ(g.Count("post_tapped"), 1);
    EXPECT_EQ(g.Stage(), LevelStages::TrapTypeSelection); // one tap: the post is taken and the offer opens
    EXPECT_TRUE(shop->IsHidden());
    EXPECT_EQ(g.Count("card_offer"), 1);
    EXPECT_EQ(g.Count("shop_closed"), 1);
}

TEST(ShopTapThrough, TheShopsOwnControlsStillTakeTheirPresses) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    ShopMenu* shop = g.engine->GetScene().FindFirst<ShopMenu>();
    // The right arrow moves the carousel and leaves the shop open, with no post tapped.
    const int before = shop->Selector()->CurrentElementIndex();
    g.Tap(g.CentreOf("Canvas/Shop/Carousel/RightArrow"));
    g.Frames(30);
    EXPECT_EQ(shop->Selector()->CurrentElementIndex(), before + 1);
    EXPECT_FALSE(shop->IsHidden());
    EXPECT_EQ(g.Count("post_tapped"), 0);
}

// Escape pauses and, pressed again, resumes; the resume counts 3-2-1 on real time while the game
// stays frozen, then the speed comes back.
TEST(PauseMenu, EscapeResumesWhatItPausedAfterACountdown) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    ASSERT_TRUE(g.StartWave());
    GamePause* pause = GamePause::Instance();
    g.PressKey(Key::Escape);
    ASSERT_TRUE(pause->IsPaused());
    EXPECT_EQ(g.engine->Time().TimeScale(), 0.0f);
    g.Frames(30);
    EXPECT_TRUE(g.Active("Canvas/Menus/PauseMenu/Resume"));

    g.PressKey(Key::Escape);
    EXPECT_TRUE(pause->IsCountingDown());
    EXPECT_EQ(g.Count("resume_countdown"), 1);
    EXPECT_EQ(g.Count("resume"), 0);
    EXPECT_TRUE(g.Active("Canvas/Menus/Countdown"));
    std::vector<std::string> shown;
    const SceneObject* countdown = g.engine->GetScene().FindObject("Canvas/Menus/Countdown");
    ASSERT_NE(countdown, nullptr);
    const Text* number = countdown->Get<Text>();
    // The countdown starts while the pause panel is still closing: the two never overlap.
    bool closingSeen = false;
    for (int i = 0; i < 90 && pause->IsCountingDown(); ++i) {
        EXPECT_EQ(g.engine->Time().TimeScale(), 0.0f) << "the game moved during the countdown";
        if (shown.empty() || shown.back() != number->GetText()) shown.push_back(number->GetText());
        const RenderList painted = g.PaintedUi();
        const UiTextItem* title = PaintedText(painted, "PAUSED");
        const UiTextItem* count = PaintedText(painted, number->GetText());
        if (title && count) {
            closingSeen = true;
            const PixelRect both = title->rect.Intersect(count->rect);
            EXPECT_FALSE(both.width > 0.0f && both.height > 0.0f)
                << number->GetText() << " drawn over the closing pause panel";
        }
        g.Frames(1);
    }
    EXPECT_TRUE(closingSeen) << "the pause panel was not seen closing under the countdown";
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(g.Active("Canvas/Menus/Countdown"));
    EXPECT_EQ(g.engine->Time().TimeScale(), 1.0f);
    EXPECT_EQ(g.Count("resume"), 1);

    // Escape during a countdown goes back to the menu, still frozen.
    g.PressKey(Key::Escape);
    g.Frames(20);
    g.PressKey(Key::Escape);
    g.Frames(10);
    g.PressKey(Key::Escape);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_FALSE(pause->IsCountingDown());
    EXPECT_EQ(g.engine->Time().TimeScale(), 0.0f);
}

TEST(PauseMenu, AnOpenCardOfferIsHiddenUnderThePauseMenuAndComesBackOnResume) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    g.CloseShop();
    const std::vector<glm::vec2> posts = FreePostPoints(*g.engine);
    ASSERT_FALSE(posts.empty());
    g.Tap(posts.front());
    g.Frames(40);
    CardsSelectorMenu* offer = g.engine->GetScene().FindFirst<CardsSelectorMenu>();
    const std::vector<glm::vec2> cards = ShownCardPoints(*g.engine);
    ASSERT_FALSE(cards.empty());
    const SceneObject& card = offer->ShownCards().front()->CardComponent().Object();

    g.PressKey(Key::Escape);
    g.Frames(30);
    EXPECT_EQ(InheritedAlpha(card), 0.0f); // nothing of the offer shows under the pause panel
    g.Tap(cards.front());                  // and its cards take no press
    EXPECT_EQ(g.Count("card_picked"), 0);

    g.PressKey(Key::Escape); // frozen between waves: no countdown, the offer is back at once
    EXPECT_FALSE(GamePause::Instance()->IsPaused());
    EXPECT_EQ(g.Count("resume_countdown"), 0);
    EXPECT_GT(InheritedAlpha(card), 0.9f);
    g.Frames(30);
    g.Tap(cards.front());
    EXPECT_EQ(g.Count("card_picked"), 1);
}

// Restart plays the level again from its start with nothing credited; Home goes to the start
// scene, which shows the level reached and goes on to it with PLAY.
TEST(PauseMenu, RestartReplaysTheLevelWithNoRewardAndHomeShowsTheLevelReached) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    const int scene = g.engine->CurrentSceneIndex();
    ASSERT_TRUE(g.StartWave());
    g.Frames(120);
    GamePause::Instance()->Pause();
    g.Frames(40);
    const int loadsBefore = g.Count("scene_loaded");
    g.Tap(g.CentreOf("Canvas/Menus/PauseMenu/Restart"));
    g.Frames(5);
    EXPECT_EQ(g.Count("restart"), 1);
    EXPECT_EQ(g.Count("scene_loaded"), loadsBefore + 1);
    EXPECT_EQ(g.engine->CurrentSceneIndex(), scene);
    EXPECT_EQ(g.Count("money"), 0);
    EXPECT_EQ(g.Count("reward_claimed"), 0);
    g.Frames(30);
    EXPECT_EQ(g.Stage(), LevelStages::TrapPostSelection); // from its start
    EXPECT_EQ(g.engine->Time().TimeScale(), 1.0f);
    EXPECT_EQ(SaveLoadManager::Instance()->GeneralData().CurrentLevel, 3);

    GamePause::Instance()->Pause();
    g.Frames(40);
    g.Tap(g.CentreOf("Canvas/Menus/PauseMenu/Home"));
    g.Frames(30);
    EXPECT_EQ(g.Count("home"), 1);
    EXPECT_EQ(g.engine->CurrentSceneIndex(), 0);
    EXPECT_TRUE(g.Active("Home/Panel"));
    const SceneObject* level = g.engine->GetScene().FindObject("Home/Panel/Level");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Get<Text>()->GetText(), "LEVEL 3");
    int managers = 0;
    for (const SceneObject* root : g.engine->GetScene().Roots())
        managers += root->Name() == "Managers";
    EXPECT_EQ(managers, 1); // the start scene's managers are not doubled
    g.Frames(120);
    EXPECT_EQ(g.engine->CurrentSceneIndex(), 0); // it waits for PLAY

    g.Tap(g.CentreOf("Home/Panel/Play"));
    g.Frames(30);
    EXPECT_EQ(g.engine->CurrentSceneIndex(), scene);
    EXPECT_EQ(SaveLoadManager::Instance()->GeneralData().CurrentLevel, 3);
}

// The guided level teaches the push: its steps come in order, each with its line; at the first
// stickman of the first wave the game slows, the hand taps beside it with the words, and a ground
// tap (or 6 s) ends the step and passes the tutorial.
TEST(GuidedLevel, ThePushIsTaughtAtTheFirstStickmanAndEndsWithATapOrAfterSixSeconds) {
    for (const bool tap : {true, false}) {
        Newcomer g(Json::object()); // a fresh save: the guided level 1
        ASSERT_NE(g.engine, nullptr);
        ASSERT_TRUE(g.ReachLevel());
        ASSERT_TRUE(Tutorial::GuidedLevel());
        const SceneObject* lineObject = g.engine->GetScene().FindObject("Canvas/Tutorial/StepLine");
        ASSERT_NE(lineObject, nullptr);
        const Text* line = lineObject->Get<Text>();
        for (int i = 0; i < 120 && !Tutorial::Instance()->PostPointerShown(); ++i)
            g.Frames(1);
        ASSERT_TRUE(g.Active("Canvas/Tutorial/StepLine"));
        EXPECT_EQ(line->GetText(), "TAP A GLOWING POST");
        const std::vector<glm::vec2> posts = FreePostPoints(*g.engine);
        ASSERT_FALSE(posts.empty());
        g.Tap(posts.front());
        EXPECT_FALSE(g.Active("Canvas/Tutorial/StepLine"));
        for (int i = 0; i < 120 && ShownCardPoints(*g.engine).empty(); ++i) // after the card pointer
            g.Frames(1);
        EXPECT_TRUE(Tutorial::Instance()->CardPointerShown());
        EXPECT_EQ(line->GetText(), "PICK A TRAP");
        ASSERT_FALSE(ShownCardPoints(*g.engine).empty());
        g.Tap(ShownCardPoints(*g.engine).front());
        ASSERT_EQ(g.Stage(), LevelStages::EnemiesWave);
        EXPECT_FALSE(g.Active("Canvas/Tutorial/StepLine"));

        const Tutorial* tutorial = Tutorial::Instance();
        for (int i = 0; i < 1800 && !tutorial->PushStepShown(); ++i)
            g.Frames(1);
        ASSERT_TRUE(tutorial->PushStepShown()) << tap;
        EXPECT_FLOAT_EQ(g.engine->Time().TimeScale(), 0.2f);
        EXPECT_TRUE(g.Active("Canvas/Tutorial/PushHand"));
        const SceneObject* words = g.engine->GetScene().FindObject("Canvas/Tutorial/PushHand/Words");
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->Get<Text>()->GetText(), "TAP TO PUSH!");
        EXPECT_FALSE(SaveLoadManager::Instance()->GeneralData().TutorialPassed);
        g.Frames(60);
        EXPECT_TRUE(tutorial->PushStepShown()) << "it waits for the tap";
        if (tap) {
            g.Tap(tutorial->PushPoint());
        } else {
            g.Frames(static_cast<int>(Tutorial::PUSH_WAIT_SECONDS * 60.0f) - 60);
        }
        EXPECT_FALSE(tutorial->PushStepShown()) << tap;
        EXPECT_FALSE(g.Active("Canvas/Tutorial/PushHand"));
        EXPECT_FLOAT_EQ(g.engine->Time().TimeScale(), 1.0f);
        EXPECT_TRUE(SaveLoadManager::Instance()->GeneralData().TutorialPassed);
        EXPECT_EQ(g.Sequence("tutorial_step", "step"),
                  (std::vector<std::string>{"start", "post", "card", "push", "passed"}))
            << tap;
    }
}

// The bot follows the guided level as a newcomer would: it taps a post only once the hand has
// shown one and a card only once the pointer has shown the cards; its record has every step.
TEST(GuidedLevel, TheBotWaitsForThePointersAndItsRecordHoldsEveryStepInOrder) {
    const fs::path folder = test::MakeTempFolder("guidedbot");
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.seed = 7;
    o.frames = 2000;
    o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
    o.dataDir = folder / "data";
    o.eventsFile = (folder / "events.jsonl").string();
    ASSERT_EQ(RunHeadless(o), 0);
    std::vector<std::string> order;
    std::ifstream in(folder / "events.jsonl");
    for (std::string text; std::getline(in, text);) {
        const Json e = Json::parse(text);
        if (e["event"] == "tutorial_step" && e["step"] != "post") order.push_back(e["step"]);
        if (e["event"] == "tutorial_step" && e["step"] == "post" && (order.empty() || order.back() != "post"))
            order.push_back("post");
        if (e["event"] == "post_tapped" && order.size() < 4) order.push_back("post_tapped");
        if (e["event"] == "card_picked" && order.size() < 5) order.push_back("card_picked");
    }
    EXPECT_EQ(order, (std::vector<std::string>{"start", "post", "post_tapped", "card", "card_picked", "push",
                                               "passed"}));
    std::error_code ec;
    fs::remove_all(folder, ec);
}

// Past level 20 a one-time panel marks the campaign's end and pays its reward; a save from before
// the flag existed reads as not shown.
TEST(CampaignComplete, ThePanelShowsOnceAfterLevelTwentyAndPaysItsReward) {
    struct Case {
        int level;
        std::optional<bool> shownBefore; // none: a save without the field
        bool shows;
    };
    for (const Case c : {Case{20, std::nullopt, false}, Case{21, std::nullopt, true}, Case{24, false, true},
                         Case{21, true, false}}) {
        Json save = PassedSave(c.level);
        save["Money"] = 300;
        if (c.shownBefore) save["CampaignCompleteShown"] = *c.shownBefore;
        Newcomer g(save);
        ASSERT_NE(g.engine, nullptr);
        ASSERT_TRUE(g.ReachLevel());
        CampaignCompleteMenu* menu = g.engine->GetScene().FindFirst<CampaignCompleteMenu>();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->Shown(), c.shows) << c.level;
        EXPECT_EQ(g.Active("Canvas/Menus/CampaignComplete/Panel"), c.shows) << c.level;
        // The opening shop's hint is drawn; the panel's shade, when up, covers it with the rest.
        const RenderList painted = g.PaintedUi();
        const int hint = PaintedAt(painted, "TAP A POST TO PLACE A TRAP");
        EXPECT_GE(hint, 0) << c.level;
        if (!c.shows) continue;
        const SceneObject* panel = g.engine->GetScene().FindObject("Canvas/Menus/CampaignComplete/Panel");
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->Get<Image>(), nullptr);
        const int shade = PaintedAt(painted, panel->Get<Image>()->GetColor());
        ASSERT_GE(shade, 0) << c.level;
        EXPECT_LT(hint, shade) << "the hint is drawn over the campaign-complete panel";
        // The money counter at the top is covered too (the last painted run of its balance: a shop
        // price may read the same and come earlier).
        const SceneObject* balance = g.engine->GetScene().FindObject("Canvas/Wallet/Counter/Value");
        ASSERT_TRUE(balance && balance->Get<Text>());
        int wallet = -1;
        for (size_t i = 0; i < painted.UiOrder().size(); ++i)
            if (const RenderList::UiEntry e = painted.UiOrder()[i];
                e.kind == RenderList::UiKind::Text &&
                painted.UiTexts()[e.index].text == balance->Get<Text>()->GetText())
                wallet = static_cast<int>(i);
        ASSERT_GE(wallet, 0) << c.level;
        EXPECT_LT(wallet, shade) << "the wallet is drawn over the campaign-complete panel";
        // It covers the level: a post tap does not go through it.
        const std::vector<glm::vec2> posts = FreePostPoints(*g.engine);
        ASSERT_FALSE(posts.empty());
        g.Tap(posts.front());
        EXPECT_EQ(g.Count("post_tapped"), 0);
        ASSERT_NE(menu->ClaimButton(), nullptr);
        g.Tap(g.Ui().WidgetCenterPixels(*menu->ClaimButton()));
        EXPECT_FALSE(menu->Shown());
        EXPECT_FALSE(g.Active("Canvas/Menus/CampaignComplete/Panel"));
        EXPECT_EQ(g.Count("campaign_reward_claimed"), 1);
        const JsonGeneralData saved = SaveLoadManager::Instance()->GeneralData();
        EXPECT_TRUE(saved.CampaignCompleteShown);
        EXPECT_EQ(saved.Money, 300 + menu->Reward());
        std::ifstream file(g.folder / "Saved General Data.json");
        EXPECT_EQ(Json::parse(file).value("CampaignCompleteShown", false), true);
    }
}

} // namespace
} // namespace tl
