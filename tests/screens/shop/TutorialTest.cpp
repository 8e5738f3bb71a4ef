// The tutorial: the guided level's hand over the free posts and its card pointer, the tutorial
// marked passed after the first wave's push step, and the idle hint of later levels.

#include "screens/Tutorial.h"
#include "core/GameStatesManager.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiRect.h"
#include "support/AllTypes.h"
#include "support/PostParts.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <set>

namespace tl {
namespace {

using Json = nlohmann::json;

struct TutorialWorld {
    // `passed`: the saved flag; none: no saved-progress manager in the level.
    TutorialWorld(std::optional<bool> passed, int posts) : t(assets) {
        test::RegisterGameTypes();
        std::filesystem::create_directories(assets / "prefabs");
        for (const char* prefab : {"tutorial.json", "card_pointer.json"})
            std::filesystem::copy_file(std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets/prefabs" / prefab,
                                       assets / "prefabs" / prefab);
        Json level = {{"name", "Level"},
                      {"components", {{{"type", "GameStatesManager"}}, {{"type", "TestLevelManager"}}}}};
        if (passed) {
            std::ofstream(t.dataFolder / "Saved General Data.json")
                << Json{{"TutorialPassed", *passed}}.dump();
            level["components"].push_back(
                {{"type", "SaveLoadManager"}, {"_generalData", {{"_fileNameIdentifier", "General"}}}});
        }
        Json scene = {{"objects",
                       {level,
                        {{"name", "Camera"},
                         {"position", {0, 12, -6}},
                         {"rotation", {60, 0, 0}},
                         {"components", {{{"type", "Camera"}}}}}}}};
        for (int p = 0; p < posts; ++p) {
            Json post = {{"name", "Post" + std::to_string(p + 1)},
                         {"position", {3.0f * static_cast<float>(p - 1), 0.0f, 4.0f}},
                         {"components", {{{"type", "BoxCollider"}}, {{"type", "TrapPost"}}}}};
            test::AddPostParts(post);
            scene["objects"].push_back(post);
        }
        Json tutorial = {{"prefab", "prefabs/tutorial.json"},
                         {"overrides",
                          {{"",
                            {{"Tutorial",
                              {{"_cardPanel", {{"ref", "Canvas/CardsSelector"}}},
                               {"_cardPointer", {{"ref", "Canvas/CardPointer"}}}}}}}}}};
        Json panel = {{"name", "CardsSelector"},
                      {"components", {{{"type", "UiRect"}, {"_anchoredPosition", {0, -100}}}}}};
        scene["objects"].push_back(
            {{"name", "Canvas"},
             {"components", {{{"type", "Canvas"}}}},
             {"children", {panel, {{"prefab", "prefabs/card_pointer.json"}}, tutorial}}});
        auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(scene, "tutorial.json");
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        states = GameStatesManager::Instance();
    }

    std::vector<Json> Events(const std::string& name) {
        std::vector<Json> out;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == name && (name != "tutorial_step" || e["step"] != "start")) out.push_back(e);
        return out;
    }
    std::vector<std::string> PostsPointedAt() {
        std::vector<std::string> posts;
        for (const Json& e : Events("tutorial_step"))
            if (e["step"] == "post") posts.push_back(e["post"]);
        return posts;
    }
    bool Saved() {
        std::ifstream in(t.dataFolder / "Saved General Data.json");
        return Json::parse(in).value("TutorialPassed", false);
    }
    bool On(const std::string& path) { return t.scene().FindObject(path)->ActiveInHierarchy(); }
    void Seconds(float s) { t.Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Declared before `t`, whose construction uses this path.
    std::filesystem::path assets = test::MakeTempFolder("tutorial");
    test::TestEngine t;
    GameStatesManager* states = nullptr;
};

TEST(GuidedLevel, TheHandShowsEveryFreePostOncePerCycleAndNeverOneTwiceInARow) {
    {
        TutorialWorld w(false, 3);
        EXPECT_EQ(w.states->Stage(), LevelStages::TrapPostSelection); // the tutorial opened it
        w.Seconds(20.0f);
        const std::vector<std::string> posts = w.PostsPointedAt();
        // Nine entries give the loop below four full cycles to look at, starting at 0, 2, 4 and 6.
        ASSERT_GE(posts.size(), 9u);
        // The first cycle shows the three; each later one keeps the post shown last as seen and shows
        // the two others.
        for (size_t start = 0; start + 2 < posts.size(); start += 2) {
            // Neighbouring windows share one entry, since the post shown last in a cycle counts as
            // the first seen of the next: entries 0 to 2, then 2 to 4. Each window must hold three
            // different posts.
            const std::set<std::string> cycle(posts.begin() + static_cast<long>(start),
                                              posts.begin() + static_cast<long>(start) + 3);
            EXPECT_EQ(cycle.size(), 3u) << "cycle from " << start;
        }
        for (size_t i = 1; i < posts.size(); ++i)
            EXPECT_NE(posts[i], posts[i - 1]) << i;
    }

    // With a single post the rule against repeats has to give way, or the hand would stop after
    // its first showing.
    TutorialWorld one(false, 1);
    one.Seconds(6.0f);
    const std::vector<std::string> only = one.PostsPointedAt();
    EXPECT_GE(only.size(), 3u);
    EXPECT_EQ(std::set<std::string>(only.begin(), only.end()), std::set<std::string>{"Post1"});
}

TEST(GuidedLevel, TheTutorialIsPassedAfterItsPushStepAndNotBefore) {
    TutorialWorld w(false, 3);
    EXPECT_FALSE(w.On("Canvas/Tutorial/HintText"));
    w.Seconds(0.6f);
    EXPECT_TRUE(w.On("Canvas/Tutorial/Hand"));
    EXPECT_FALSE(w.Saved());

    // A post tapped: the hand finishes its tap and stops; the card pointer follows 0.5 s later.
    w.states->CallTrapTypeSelectionStart();
    w.Seconds(0.45f);
    EXPECT_FALSE(w.On("Canvas/CardPointer"));
    w.Seconds(0.1f);
    EXPECT_TRUE(w.On("Canvas/CardPointer"));
    const auto* pointer = w.t.scene().FindObject("Canvas/CardPointer")->Get<UiRect>();
    EXPECT_EQ(pointer->AnchoredPosition(), glm::vec2(0, -100)); // over the card panel
    w.Seconds(1.5f);
    const size_t pointed = w.PostsPointedAt().size();
    EXPECT_FALSE(w.On("Canvas/Tutorial/Hand"));
    w.Seconds(3.0f);
    EXPECT_EQ(w.PostsPointedAt().size(), pointed);
    EXPECT_FALSE(w.Saved());

    // The wave starts: the push is taught at its first stickman, so nothing is passed yet.
    w.states->CallEnemiesWaveStart();
    w.t.Frames(1);
    EXPECT_FALSE(w.On("Canvas/CardPointer"));
    EXPECT_FALSE(w.Saved());
    // A wave that ends before any stickman came into view passes the tutorial all the same.
    w.states->CallEnemiesWaveCleared();
    w.states->CallTrapTypeSelectionStart();
    w.t.Frames(40);
    EXPECT_TRUE(w.Saved());
    EXPECT_FALSE(w.On("Canvas/CardPointer")); // the next offer is no longer guided
    const auto steps = w.Events("tutorial_step");
    EXPECT_EQ(steps.back()["step"], "passed");
    EXPECT_EQ(steps[steps.size() - 2]["step"], "card");
}

// Each row is checked 4.9 s and 5.1 s after the selection began, on both sides of the five-second
// limit. A missing save manager must behave like a passed tutorial.
TEST(LaterLevels, AnIdlePostSelectionBringsTheHandAfterFiveSecondsUnlessAPostIsTapped) {
    struct Case {
        const char* what;
        std::optional<bool> passed;
        float tapAfter; // a post tapped this long after the selection began; < 0: never
        bool hand;
    };
    const Case cases[] = {{"idle", true, -1.0f, true},
                          {"tapped at 2 s", true, 2.0f, false},
                          {"no saved progress, idle", std::nullopt, -1.0f, true}};
    for (const Case& c : cases) {
        TutorialWorld w(c.passed, 3);
        EXPECT_TRUE(w.On("Canvas/Tutorial/HintText")) << c.what;
        w.Seconds(1.0f);
        EXPECT_TRUE(w.Events("hint_shown").empty()) << c.what; // nothing before a selection starts
        // The shop closing (or a card picked between waves) starts the post selection.
        w.states->TrapPostSelectionStart.Raise();
        w.Seconds(0.5f);
        EXPECT_FALSE(w.On("Canvas/Tutorial/HintText")) << c.what; // the start text faded
        if (c.tapAfter >= 0.0f) {
            // Half a second has already gone by since the selection began, so a tap at 2 s needs
            // another 1.5 s.
            w.Seconds(c.tapAfter - 0.5f);
            w.states->CallTrapTypeSelectionStart();
        }
        // Takes off the time already waited for the tap, so that each row arrives at 4.9 s: 0.5 +
        // 4.4 when idle, 0.5 + 1.5 + 2.9 with a tap at 2 s.
        w.Seconds(4.4f - std::max(c.tapAfter - 0.5f, 0.0f));
        EXPECT_FALSE(w.On("Canvas/Tutorial/Hand")) << c.what;
        w.Seconds(0.2f);
        EXPECT_EQ(w.On("Canvas/Tutorial/Hand"), c.hand) << c.what;
        EXPECT_EQ(w.Events("hint_shown").size(), c.hand ? 1u : 0u) << c.what;
        // The idle hint uses the same hand as the guided level but must not be reported as one of
        // its steps.
        EXPECT_TRUE(w.Events("tutorial_step").empty()) << c.what;
        EXPECT_FALSE(w.On("Canvas/CardPointer")) << c.what;
    }
}

} // namespace
} // namespace tl
