// Two runs in one process, one after the other, as the tests and a screenshot after a headless
// run make them: what the first run set is gone when the second starts.

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "enemies/ColorsManager.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "screens/HomeScreen.h"
#include "services/VantrelLogger.h"
#include "support/TestEngine.h"
#include "traps/TrapsManager.h"
#include "ui/SafeArea.h"
#include "ui/TargetFrameRate.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

// The inner block holds the first run's lifetime: the closing brace destroys it, so every check
// after it reads only what survives in the process.
TEST(TwoRuns, TheSecondStartsFromNothingTheFirstSet) {
    const fs::path folder = test::MakeTempFolder("two-runs");
    CommandLine o;
    o.headless = true;
    o.level = 1;
    o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
    o.dataDir = folder / "data";
    const std::vector<Material> plain{Material("standard", Color(1, 1, 1, 1))};
    const std::string secret(40, 's');
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), black(0, 0, 0, 1);

    {
        // Both runs get the same options and so the same data folder; files the first one leaves
        // there stay for the second.
        std::unique_ptr<GameRun> first = GameRun::Start(o);
        ASSERT_TRUE(first);
        ASSERT_TRUE(first->Step(1.0f / 60.0f, {540, 960}));
        EXPECT_EQ(&Platform::Current(), &first->GetPlatform());
        TargetFrameRate::Set(30);
        SafeArea::SetDevice({500, 900}, {10, 0, 0, 0});
        // The returned materials are dropped: the call is made to have a red set under this name,
        // which the second run then asks for in blue.
        ColorsManager::ColoredMaterials("two-runs", red, black, plain);
        ASSERT_TRUE(VantrelLogger::AddSecret(secret));
        Platform::Current().Console().Run("help");
        Platform::Current().Links().OpenLink("https://example.org/terms");
        TrapsManager* traps = first->GetEngine().GetScene().FindFirst<TrapsManager>();
        ASSERT_NE(traps, nullptr);
        traps->UpgradeTraps(UpgradeType::Size, 4, true);
        // Proves the upgrade moved the multiplier off 1; otherwise the same check in the second
        // run would pass without a reset.
        ASSERT_NE(TrapsManager::ScaleMult(), 1.0f);
        HomeScreen::AskToShow(); // as the pause menu's Home does, with the start scene never reached
    }
    // Has to come before the second start, after which a platform is installed again.
    EXPECT_EQ(Platform::Installed(), nullptr) << "the run's platform goes with it";

    std::unique_ptr<GameRun> second = GameRun::Start(o);
    ASSERT_TRUE(second);
    EXPECT_EQ(TargetFrameRate::Get(), TargetFrameRate::PLATFORM_DEFAULT);
    EXPECT_EQ(SafeArea::ScreenSize(), glm::vec2(1080, 1920));
    EXPECT_EQ(SafeArea::SafeRect(), glm::vec4(0, 0, 1080, 1920));
    // Same name, other colour: a set kept by name from the first run would come back red here.
    EXPECT_EQ(ColorsManager::ColoredMaterials("two-runs", blue, black, plain).at(0).GetColor("_Color"), blue)
        << "the colour sets of the first run are not handed out again";
    // Text that comes back unchanged shows the secret is no longer registered.
    EXPECT_EQ(VantrelLogger::Masked("key " + secret), "key " + secret);
    EXPECT_TRUE(Platform::Current().Console().History().empty());
    EXPECT_EQ(Platform::Current().Links().LastLink(), "");
    EXPECT_EQ(TrapsManager::ScaleMult(), 1.0f) << "the traps start at their own size";
    EXPECT_FALSE(HomeScreen::Asked()) << "the home panel is not waiting for the second run";
    // Ends the run before its data folder is deleted; left to the end of the test, it would
    // outlive the folder.
    second.reset();
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tl
