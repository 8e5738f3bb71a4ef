// The bot in the shop: it closes the shop through its tap area, and with --autoplay-shop it first
// buys the cheapest star the balance covers, through the upgrade button.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace tl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

std::vector<Json> Read(const fs::path& file, const std::string& event) {
    std::vector<Json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        if (Json e = Json::parse(line); e["event"] == event) out.push_back(e);
    return out;
}

TEST(ShopBot, ClosesTheShopAndWithTheShopOptionFirstBuysTheCheapestStarItCanAfford) {
    for (const bool buy : {false, true}) {
        const fs::path folder = test::MakeTempFolder("shopbot");
        // Level 3, where all three shipped kinds are unlocked; the bat's first star (150) is the
        // cheapest, the flamethrower's (200) next.
        std::ofstream(folder / "Saved General Data.json") << Json{
            {"MoneyInitialized", true},
            {"TutorialPassed", true},
            {"CurrentLevel", 3},
            {"Money", 320}}.dump();
        CommandLine o;
        o.headless = true;
        o.autoplay = true;
        o.autoplayShop = buy;
        o.frames = 240;
        o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        o.dataDir = folder;
        o.eventsFile = (folder / "events.jsonl").string();
        ASSERT_EQ(RunHeadless(o), 0);
        const auto buys = Read(folder / "events.jsonl", "shop_buy");
        const auto closed = Read(folder / "events.jsonl", "shop_closed");
        ASSERT_EQ(closed.size(), 1u) << buy;
        EXPECT_FALSE(Read(folder / "events.jsonl", "post_tapped").empty()) << buy; // and play goes on
        if (buy) {
            ASSERT_EQ(buys.size(), 1u); // one star a visit
            EXPECT_EQ(buys[0]["name"], "Baseball Bat");
            EXPECT_EQ(buys[0]["balance"], 170);
            EXPECT_EQ(closed[0]["purchases"], 1);
        } else {
            EXPECT_TRUE(buys.empty());
        }
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
}

} // namespace
} // namespace tl

namespace tl {
namespace {

TEST(ShopBot, AKindWithEveryStarBoughtIsPlacedInItsFullyUpgradedForm) {
    const fs::path folder = test::MakeTempFolder("shopbot");
    // Both kinds of level 1 fully upgraded: whichever card the bot picks places the strong form.
    std::ofstream(folder / "Saved General Data.json") << Json{
        {"MoneyInitialized", true},
        {"TutorialPassed", true},
        {"CurrentLevel", 1},
        {"TrapsUpgradesLevels", {3, 3, 0}}}.dump();
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.frames = 240;
    o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
    o.dataDir = folder;
    o.eventsFile = (folder / "events.jsonl").string();
    ASSERT_EQ(RunHeadless(o), 0);
    const auto placed = Read(folder / "events.jsonl", "trap_placed");
    ASSERT_FALSE(placed.empty());
    EXPECT_EQ(placed[0]["upgraded"], true);
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tl
