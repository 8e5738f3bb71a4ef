// The bot picks cards as a player who knows the game: a trap while the level has room for one,
// then speed, size, damage, and an enemy-count card only when nothing else is offered. Checked on
// every offer of whole headless runs of level 1 over a set of seeds.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "support/TestEngine.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

// Rank of a card name in the bot's order of preference: trap kinds first, unknown names last.
int Rank(const std::string& card) {
    const std::vector<std::string> upgrades{"Speed", "Size", "Damage", "EnemyCount"};
    const auto it = std::find(upgrades.begin(), upgrades.end(), card);
    return it == upgrades.end() ? 0 : 1 + static_cast<int>(it - upgrades.begin());
}

TEST(BotCardChoice, EveryPickIsTheBestCardOfItsOffer) {
    const fs::path folder = test::MakeTempFolder("bot-cards");
    int offers = 0;
    int trapsPlaced = 0;
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        CommandLine o;
        o.headless = true;
        o.autoplay = true;
        o.level = 1;
        o.seed = seed;
        o.frames = 6000;
        o.oneLevel = true;
        o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        o.dataDir = folder / ("data" + std::to_string(seed));
        o.eventsFile = (folder / ("e" + std::to_string(seed) + ".jsonl")).string();
        ASSERT_EQ(RunHeadless(o), 0) << "seed " << seed;

        std::ifstream in(o.eventsFile);
        std::vector<std::string> offer;
        for (std::string line; std::getline(in, line);) {
            const auto e = nlohmann::json::parse(line);
            const std::string name = e["event"];
            if (name == "level_end") break; // the finish screen and any level after it are not this level
            if (name == "card_offer") {
                offer = e["cards"].get<std::vector<std::string>>();
            } else if (name == "card_picked") {
                ASSERT_FALSE(offer.empty()) << "seed " << seed << ": a pick without an offer";
                const std::string picked = e["card"];
                int best = Rank(offer.front());
                for (const std::string& card : offer)
                    best = std::min(best, Rank(card));
                EXPECT_EQ(Rank(picked), best)
                    << "seed " << seed << ": picked " << picked << " at frame " << e["frame"];
                offer.clear();
                ++offers;
            } else if (name == "trap_placed") {
                ++trapsPlaced;
            }
        }
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    EXPECT_GE(offers, 6 * 3);      // every seed reaches the upgrades after its traps
    EXPECT_EQ(trapsPlaced, 6 * 2); // level 1's two usable posts are always filled
}

} // namespace
} // namespace tl
