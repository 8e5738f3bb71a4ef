// Whole runs on hostile data: a data file the game cannot use stops the program with exit code 1
// and a message naming the file, the JSON path and the reason; an events file that cannot be
// written stops the run instead of reporting success with nothing recorded; a damaged save is
// reported in the events file whatever bytes it holds.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "platform/log/Utf8.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

namespace tl {
namespace {

namespace fs = std::filesystem;

struct HostileRun : ::testing::Test {
    HostileRun() { fs::copy(fs::path(TRAPLINE_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive); }
    ~HostileRun() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    CommandLine Options() {
        CommandLine o;
        o.headless = true;
        o.level = 1;
        o.frames = 30;
        o.assetsDir = assets;
        o.dataDir = folder / "data";
        return o;
    }
    // Runs and returns what the run wrote to standard error.
    std::string Run(const CommandLine& o, int& code) {
        ::testing::internal::CaptureStderr();
        code = RunHeadless(o);
        return ::testing::internal::GetCapturedStderr();
    }
    void Replace(const std::string& name, const std::string& text) { std::ofstream(assets / name) << text; }

    fs::path folder = test::MakeTempFolder("hostile");
    fs::path assets = folder / "assets";
};

TEST_F(HostileRun, ABadDataFileExitsWithOneNamingFilePathAndReason) {
    struct Case {
        const char* file;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"data/levels.json", R"({"Data": [{"EnemyTotal": 1e400}]})",
         "data/levels.json: at /: expected valid JSON"},
        {"data/levels.json", R"({"Data": [{"EnemyTotal": 0, "KillsToUpgrades": [1]}]})",
         "data/levels.json: at /Data/0/EnemyTotal: expected a whole number of at least 1 (got 0)"},
        {"data/spawn_upgrades.json", R"({"AdditionalEnemiesPerLevel": 4294967297})",
         "data/spawn_upgrades.json: at /AdditionalEnemiesPerLevel: expected a whole number from"},
        {"scenes/build.json", R"({"scenes": ["scenes/start.json", "scenes/gone.json"]})",
         "scenes/build.json: at /scenes/1: no such file"},
        {"scenes/level1.json", std::string(30000, '[') + std::string(30000, ']'), "nested at most 512 deep"},
    };
    for (const Case& c : cases) {
        const std::string original = *ReadWholeFile(assets / c.file);
        Replace(c.file, c.text);
        int code = 0;
        const std::string err = Run(Options(), code);
        EXPECT_EQ(code, 1) << c.file;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.file << ": " << err;
        Replace(c.file, original);
    }
}

TEST_F(HostileRun, AnEventsFileThatCannotBeWrittenStopsTheRun) {
    CommandLine o = Options();
    o.eventsFile = "/dev/full";
    int code = 0;
    const std::string err = Run(o, code);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("cannot write the events file /dev/full"), std::string::npos) << err;
}

TEST_F(HostileRun, ASaveThatIsNotUtf8IsReportedInTheEventsFileInsteadOfCrashing) {
    // The parser quotes the broken byte in its reason, which goes into the save_corrupt event.
    CommandLine o = Options();
    o.level = 0; // through the start scene, which reads the save
    o.eventsFile = (folder / "events.jsonl").string();
    fs::create_directories(o.dataDir);
    fs::copy_file(fs::path(TRAPLINE_FIXTURES) / "fuzz" / "fuzz_save" / "invalid-utf8.json",
                  o.dataDir / "Saved General Data.json");
    int code = 0;
    Run(o, code);
    EXPECT_EQ(code, 0);
    const std::string events = test::ReadText(o.eventsFile);
    EXPECT_TRUE(IsValidUtf8(events));
    bool reported = false;
    std::istringstream lines(events);
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line, nullptr, false);
        ASSERT_FALSE(event.is_discarded()) << line;
        if (event.value("event", "") != "save_corrupt") continue;
        reported = true;
        EXPECT_EQ(event.value("file", ""), "Saved General Data.json");
        EXPECT_NE(event.value("reason", "").find("\xEF\xBF\xBD"), std::string::npos) << line;
    }
    EXPECT_TRUE(reported) << events;
    EXPECT_TRUE(fs::exists(o.dataDir / "Saved General Data.json.corrupt"));
}

TEST_F(HostileRun, TheLastLevelNumberIsWonAndPlayedAgain) {
    // --level takes the largest int; nothing that counts from it may wrap (the sanitizer build
    // stops on a signed overflow).
    CommandLine o = Options();
    o.level = 2147483647;
    o.autoplay = true;
    o.oneLevel = true;
    o.seed = 3;
    o.frames = 60 * 600;
    o.eventsFile = (folder / "events.jsonl").string();
    int code = 0;
    Run(o, code);
    ASSERT_EQ(code, 0);
    std::string result;
    int loads = 0;
    std::istringstream lines(test::ReadText(o.eventsFile));
    for (std::string line; std::getline(lines, line);) {
        const auto event = nlohmann::json::parse(line);
        if (event["event"] == "scene_loaded") ++loads;
        if (event["event"] != "level_end") continue;
        EXPECT_EQ(event["level"], 2147483647);
        result = event["result"];
    }
    EXPECT_EQ(result, "win");
    EXPECT_EQ(loads, 2); // the level, then the same scene again for the next try
}

} // namespace
} // namespace tl
