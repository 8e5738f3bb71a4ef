// --one-level: a headless run plays the level it starts on through its finish screen and stops as
// soon as the next scene has loaded, so the save it leaves is the one a player has on reaching the
// next level (the balance tool's campaign run relies on it).

#include "app/CommandLine.h"
#include "app/Run.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

TEST(OneLevel, TheRunStopsWhenTheNextLevelHasLoadedAndLeavesItsSave) {
    const fs::path folder = test::MakeTempFolder("one-level");
    const fs::path data = folder / "data";
    fs::create_directories(data);
    std::ofstream(data / "Saved General Data.json")
        << R"({"MoneyInitialized": true, "TutorialPassed": true, "CurrentLevel": 2, "ShopIndex": 0, "Money": 40})";
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.oneLevel = true;
    o.seed = 3;
    o.frames = 60 * 600;
    o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
    o.dataDir = data;
    o.eventsFile = (folder / "events.jsonl").string();
    ASSERT_EQ(RunHeadless(o), 0);

    std::ifstream in(o.eventsFile);
    std::vector<int> scenes;
    std::string result;
    long long lastFrame = 0, lastLoad = 0;
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        lastFrame = e["frame"];
        if (e["event"] == "scene_loaded") {
            scenes.push_back(e["index"]);
            lastLoad = lastFrame;
        }
        if (e["event"] == "level_end") result = e["result"];
    }
    ASSERT_FALSE(result.empty()) << "the level did not end";
    // The start scene, the level, then the next one (or the same again after a defeat), and no more.
    const int next = result == "win" ? 3 : 2;
    EXPECT_EQ(scenes, (std::vector<int>{0, 2, next}));
    EXPECT_LE(lastFrame, lastLoad + 1);

    std::ifstream saved(data / "Saved General Data.json");
    const auto save = nlohmann::json::parse(saved);
    EXPECT_EQ(save["CurrentLevel"], next);
    EXPECT_GT(save["Money"].get<int>(), 40); // the reward (or the fifth of it) was claimed
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tl
