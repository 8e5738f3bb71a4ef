// The game as a loop, headless from the start scene: the bot wins a level, claims the reward,
// the money flies to the wallet and the next level's scene loads, level after level; the save
// keeps up with it and the same seed gives the same record. Also the bot's pause step.

#include "app/Bot.h"
#include "app/CommandLine.h"
#include "app/Run.h"
#include "core/GameStatesManager.h"
#include "core/JsonGeneralData.h"
#include "core/SaveLoadManager.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tl {
namespace {

namespace fs = std::filesystem;

std::vector<nlohmann::json> ReadEvents(const fs::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        events.push_back(nlohmann::json::parse(line));
    return events;
}

struct LevelLoop : ::testing::Test {
    LevelLoop() : folder(test::MakeTempFolder("loop")) {}
    ~LevelLoop() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    CommandLine Options(const std::string& name, int frames) {
        CommandLine o;
        o.headless = true;
        o.autoplay = true;
        o.seed = 7;
        o.frames = frames;
        o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        o.dataDir = folder / ("data-" + name);
        o.eventsFile = (folder / (name + ".jsonl")).string();
        return o;
    }
    Platform platform; // for the engines the tests start themselves
    fs::path folder;
};

TEST_F(LevelLoop, TheBotPlaysLevelAfterLevelFromTheStartSceneAndTheSaveKeepsUp) {
    ASSERT_EQ(RunHeadless(Options("a", 20000)), 0);
    const auto events = ReadEvents(folder / "a.jsonl");
    // Each finished level: shown, claimed, money credited, then the next level's scene.
    std::vector<int> loads;
    int shown = 0, claimed = 0, money = 0, earned = 0;
    for (const auto& e : events) {
        const std::string name = e["event"];
        if (name == "scene_loaded") loads.push_back(e["index"]);
        if (name == "finish_shown") ++shown;
        if (name == "reward_claimed") ++claimed;
        if (name == "money") {
            ++money;
            earned += e["change"].get<int>();
        }
    }
    ASSERT_GE(claimed, 3);
    EXPECT_EQ(money, claimed);
    EXPECT_GE(shown, claimed);
    // start scene, then level 1, 2, 3 and later levels on the last scenes of the build list
    ASSERT_GE(loads.size(), 5u);
    EXPECT_EQ(std::vector<int>(loads.begin(), loads.begin() + 4), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(static_cast<int>(loads.size()), claimed + 2);

    std::ifstream saved(folder / "data-a" / "Saved General Data.json");
    const auto data = JsonGeneralData::FromJson(nlohmann::ordered_json::parse(saved));
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Money, earned);
    EXPECT_GE(data->CurrentLevel, claimed + 1);

    ASSERT_EQ(RunHeadless(Options("b", 20000)), 0);
    EXPECT_EQ(ReadEvents(folder / "b.jsonl"), events);
}

TEST_F(LevelLoop, WithThePauseStepTheBotPausesOncePerLevelAndResumeGivesTheSpeedBack) {
    CommandLine o = Options("pause", 8000);
    o.autoplayPause = true;
    ASSERT_EQ(RunHeadless(o), 0);
    std::vector<std::string> sequence;
    for (const auto& e : ReadEvents(folder / "pause.jsonl")) {
        const std::string name = e["event"];
        if (name == "pause" || name == "resume" || name == "scene_loaded") sequence.push_back(name);
        if (name == "resume") { // it paused during a wave at normal speed
            EXPECT_EQ(e["time_scale"], 1.0);
        }
    }
    ASSERT_GE(sequence.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(sequence.begin(), sequence.begin() + 6),
              (std::vector<std::string>{"scene_loaded", "scene_loaded", "pause", "resume", "scene_loaded",
                                        "pause"}));
}

TEST_F(LevelLoop, TheRestartAfterADefeatPaysTheDefeatRewardAndReloadsTheSameLevel) {
    CommandLine o = Options("defeat", 0);
    auto engine = StartEngine(o);
    ASSERT_NE(engine, nullptr);
    engine->Events().SetRecording(true);
    auto bot = MakeBot(*engine, o);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            SetScreenSize(*engine, glm::vec2(o.width, o.height));
            bot->BeforeFrame();
            engine->Frame(1.0f / 60.0f);
        }
    };
    frames(120);
    ASSERT_EQ(engine->CurrentSceneIndex(), 1);
    GameStatesManager::Instance()->CallDefeat();
    int loads = 0;
    for (int i = 0; i < 600 && loads == 0; ++i) {
        frames(1);
        for (const auto& e : engine->Events().Recorded())
            loads += e["event"] == "scene_loaded" && e["frame"] > 120;
    }
    ASSERT_EQ(loads, 1);
    EXPECT_EQ(engine->CurrentSceneIndex(), 1); // the bot pressed restart: level 1 again
    const JsonGeneralData saved = SaveLoadManager::Instance()->GeneralData();
    EXPECT_EQ(saved.CurrentLevel, 1);
    EXPECT_EQ(saved.Money, 15); // a fifth of level 1's 75
}

} // namespace
} // namespace tl
