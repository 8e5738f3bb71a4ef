// A first launch through the start scene with the services layer on its local services, as
// `TRAPLINE_MEDIATION_SDK_KEY=... trapline --headless --autoplay --consent accept` runs it.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tl {
namespace {

namespace fs = std::filesystem;

using test::ReadText;

struct ServicesLaunch : ::testing::Test {
    ServicesLaunch() : folder(test::MakeTempFolder("services")) {
        setenv("TRAPLINE_MEDIATION_SDK_KEY", KEY.c_str(), 1);
        setenv("TRAPLINE_ATTRIBUTION_APP_TOKEN", TOKEN, 1);
    }
    ~ServicesLaunch() override {
        unsetenv("TRAPLINE_MEDIATION_SDK_KEY");
        unsetenv("TRAPLINE_ATTRIBUTION_APP_TOKEN");
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // One process: each run's platform starts the layer from nothing, as a new process would.
    int Launch(const std::string& consent, const std::string& events, int frames = 6000,
               std::vector<std::string> console = {}) {
        CommandLine o;
        o.headless = true;
        o.autoplay = true;
        o.consent = consent;
        o.frames = frames;
        o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        o.dataDir = folder / "data";
        o.eventsFile = (folder / events).string();
        o.consoleCommands = std::move(console);
        return RunHeadless(o);
    }
    std::vector<std::string> AnalyticsEvents() {
        std::vector<std::string> names;
        std::ifstream in(folder / "data" / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            names.push_back(nlohmann::json::parse(line)["event"]);
        return names;
    }

    // Member initialisers run before the constructor's body, so the 43 + 43 = 86 characters are
    // ready when setenv copies them.
    const std::string KEY = std::string(43, 'a') + std::string(43, 'Z');
    static constexpr const char* TOKEN = "app-token-1234";
    fs::path folder;
};

TEST_F(ServicesLaunch, AcceptedFirstLaunchWritesTheFilesInitAndTheLevelAndNoSecretAnywhere) {
    testing::internal::CaptureStderr();
    // Time for the bot to finish level 1 whichever cards it draws (about 3,000 to 4,300 frames).
    ASSERT_EQ(Launch("accept", "a.jsonl", 6000), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(fs::exists(folder / "data" / "identifier.uid"));
    EXPECT_TRUE(fs::exists(folder / "data" / "statsInfo.uid"));
    // "Init" first, then a start and an end for every level played (the last may still run);
    // milestone events may come between them.
    std::vector<std::string> names = AnalyticsEvents();
    // Removing the opt_ names makes position meaningful for the loop below: index 0 is Init, odd
    // indexes are starts and even ones are ends. Init, level_start, level_end, level_start passes,
    // for example, and the minimum of three names guarantees one finished level.
    std::erase_if(names, [](const std::string& n) { return n.rfind("opt_", 0) == 0; });
    ASSERT_GE(names.size(), 3u);
    EXPECT_EQ(names[0], "Init");
    for (size_t i = 1; i < names.size(); ++i)
        EXPECT_EQ(names[i], i % 2 ? "level_start" : "level_end") << i;
    // The raw text is searched because nlohmann::json sorts object keys when it parses, which
    // would hide that GPU is written first.
    const std::string firstLine = ReadText(folder / "data" / "analytics.jsonl").substr(0, 200);
    EXPECT_NE(firstLine.find(R"("parameters":{"GPU":)"), std::string::npos) << firstLine;

    EXPECT_EQ(log.find(KEY), std::string::npos);
    EXPECT_EQ(log.find(TOKEN), std::string::npos);
    // The walk starts at the test's folder, so it covers the events file as well as everything
    // under data.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string text = ReadText(entry.path());
        EXPECT_EQ(text.find(KEY), std::string::npos) << entry.path();
        EXPECT_EQ(text.find(TOKEN), std::string::npos) << entry.path();
    }
}

TEST_F(ServicesLaunch, ADeclinedUserGetsNoAnalyticsFileAndIsNotAskedAgain) {
    ASSERT_EQ(Launch("decline", "a.jsonl"), 0);
    EXPECT_NE(ReadText(folder / "a.jsonl").find(R"("answer":"declined")"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "data" / "analytics.jsonl"));
    // This launch finds the data folder as the declined one left it.
    ASSERT_EQ(Launch("", "b.jsonl", 600), 0);
    const std::string second = ReadText(folder / "b.jsonl");
    EXPECT_EQ(second.find("consent_shown"), std::string::npos);
    // Shows that the run got as far as a level, so the absent consent_shown does not just mean it
    // stopped early.
    EXPECT_NE(second.find("level_start"), std::string::npos);
    EXPECT_FALSE(fs::exists(folder / "data" / "analytics.jsonl"));

    testing::internal::CaptureStdout();
    // One frame is enough for the console command to print the answer, which this launch can only
    // have read from the saved data.
    ASSERT_EQ(Launch("", "c.jsonl", 1, {"Debug.UserInfoFile"}), 0);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("User consent in file: declined \n=================="), std::string::npos)
        << printed;
}

} // namespace
} // namespace tl
