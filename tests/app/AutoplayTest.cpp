// The whole loop headless, as `trapline --headless --level 1 --autoplay` runs it: the bot taps a
// post, picks cards, traps kill, and the level ends; the same seed gives the same record.
// Also the --call test hook's errors.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

using test::ReadText;

struct Autoplay : ::testing::Test {
    Autoplay() : folder(test::MakeTempFolder("autoplay")) {}
    ~Autoplay() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    CommandLine Options(const std::string& events, uint64_t seed) {
        CommandLine o;
        o.headless = true;
        o.autoplay = true;
        o.level = 1;
        o.seed = seed;
        o.frames = 6000;
        o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        o.dataDir = folder / ("data-" + events);
        o.eventsFile = (folder / events).string();
        return o;
    }
    Platform platform; // for the engines the tests start themselves
    fs::path folder;
};

TEST_F(Autoplay, TheBotPlaysLevelOneToTheEndTheSameWayEveryTime) {
    ASSERT_EQ(RunHeadless(Options("a.jsonl", 2)), 0);
    ASSERT_EQ(RunHeadless(Options("b.jsonl", 2)), 0);
    const std::string a = ReadText(folder / "a.jsonl");
    EXPECT_EQ(a, ReadText(folder / "b.jsonl"));
    for (const char* event :
         {"\"shop_shown\"", "\"shop_closed\"", "\"post_tapped\"", "\"card_offer\"", "\"card_picked\"",
          "\"trap_placed\"", "\"tap\"", "\"wave_cleared\"", "\"level_end\""})
        EXPECT_NE(a.find(event), std::string::npos) << event;
    EXPECT_TRUE(a.find("\"victory\"") != std::string::npos || a.find("\"defeat\"") != std::string::npos);
    EXPECT_NE(a.find("\"verb\":\"burn\""), std::string::npos); // the flamethrower this seed places kills too
}

// Over several levels in a row each level end writes its outcome once, in the frame it ends; the
// finish screen's "result" is a field of its own event, not a second outcome.
TEST_F(Autoplay, EachLevelEndWritesOneOutcome) {
    CommandLine o = Options("outcomes.jsonl", 7);
    o.frames = 20000;
    ASSERT_EQ(RunHeadless(o), 0);
    std::vector<int> ends, outcomes;
    std::istringstream lines(ReadText(o.eventsFile));
    for (std::string line; std::getline(lines, line);) {
        const Json e = Json::parse(line);
        if (e["event"] == "level_end") ends.push_back(e["frame"].get<int>());
        if (e["event"] == "victory" || e["event"] == "defeat") outcomes.push_back(e["frame"].get<int>());
    }
    ASSERT_GE(ends.size(), 2u);
    EXPECT_EQ(outcomes, ends);
}

TEST_F(Autoplay, CallsNameAnObjectAComponentAndABindableMethod) {
    CommandLine o = Options("calls.jsonl", 1);
    o.autoplay = false;
    auto engine = StartEngine(o);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(CallMethod(*engine, "Spawners/SpawnersManager.ActivateAllSpawners"));
    for (const char* bad : {"Nowhere/SpawnersManager.ActivateAllSpawners", "Spawners/Enemy.Push",
                            "Spawners/SpawnersManager.Explode", "Level/GameStatesManager.Victory"})
        EXPECT_FALSE(CallMethod(*engine, bad)) << bad;
}

// The casual player's ground taps on one seed of level 1 come at a person's cadence, where the exact
// player's come three times as fast; the casual run is still the same run every time.
TEST_F(Autoplay, TheCasualPlayerTapsAtAPersonsCadenceAndRepeatsItself) {
    auto shortestGap = [&](const std::string& name, const std::string& player) {
        CommandLine o = Options(name, 3);
        o.botPlayer = player;
        EXPECT_EQ(RunHeadless(o), 0) << name;
        std::istringstream lines(ReadText(o.eventsFile));
        int last = -1, gap = 1 << 30, taps = 0;
        for (std::string line; std::getline(lines, line);) {
            const Json e = Json::parse(line);
            if (e["event"] != "tap") continue;
            const int frame = e["frame"].get<int>();
            if (last >= 0) gap = std::min(gap, frame - last);
            last = frame;
            ++taps;
        }
        EXPECT_GT(taps, 5) << name;
        return gap;
    };
    const int frames = 60; // per second, headless
    EXPECT_LT(shortestGap("exact.jsonl", ""), 0.5 * frames);
    EXPECT_GE(shortestGap("casual.jsonl", "casual"), 0.9 * frames);
    shortestGap("casual-again.jsonl", "casual");
    EXPECT_EQ(ReadText(folder / "casual.jsonl"), ReadText(folder / "casual-again.jsonl"));
}

// The arsenal level (level numbers past the last unlock play it, with every kind unlocked): over a
// set of seeds the bot places every trap kind, and each kind kills.
TEST_F(Autoplay, OverSomeSeedsTheBotPlacesEveryKindAndEachKills) {
    std::set<int> placed;
    std::set<std::string> killers;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        CommandLine o = Options("arsenal" + std::to_string(seed) + ".jsonl", seed);
        o.level = 21;
        o.frames = 40000;
        o.oneLevel = true; // the arsenal level alone: what follows it is another scene
        ASSERT_EQ(RunHeadless(o), 0) << seed;
        std::istringstream lines(ReadText(o.eventsFile));
        for (std::string line; std::getline(lines, line);) {
            const Json e = Json::parse(line);
            if (e["event"] == "trap_placed") placed.insert(e["trap"].get<int>());
            if (e["event"] == "kill") killers.insert(e["trap"].get<std::string>());
        }
    }
    EXPECT_EQ(placed.size(), 10u);
    for (const char* kind : {"Baseball Bat", "Flamethrower", "Lazer Gun", "Bubble Gun", "Poo", "Glove",
                             "Hammer", "Saw", "Tesla", "Superman"})
        EXPECT_TRUE(killers.count(kind)) << kind;
}

} // namespace
} // namespace tl
