// A normal start, with the shipped settings (no mediation SDK key), logs no error: ads being
// off is that build's normal state, said once as information.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace tl {
namespace {

TEST(StartLog, AHeadlessStartWithTheShippedSettingsLogsNoError) {
    unsetenv("TRAPLINE_MEDIATION_SDK_KEY");
    unsetenv("TRAPLINE_ATTRIBUTION_APP_TOKEN");
    const std::filesystem::path folder = test::MakeTempFolder("startlog");
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.frames = 600;
    o.assetsDir = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets";
    o.dataDir = folder / "data";
    testing::internal::CaptureStderr();
    const int code = RunHeadless(o);
    const std::string log = testing::internal::GetCapturedStderr();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);

    EXPECT_EQ(code, 0);
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log;
    int keyLines = 0;
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);)
        if (line.find("Mediation SDK key is not set") != std::string::npos) {
            ++keyLines;
            EXPECT_EQ(line.rfind("[info] ", 0), 0u) << line;
        }
    EXPECT_EQ(keyLines, 1) << log;
}

} // namespace
} // namespace tl
