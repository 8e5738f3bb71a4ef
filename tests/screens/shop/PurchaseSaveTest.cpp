// A purchase is one write of the saved progress: the lower balance and the new star reach the
// file together, so a crash right after the purchase can never keep the payment without the star.

#include "ShopWorld.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tl {
namespace {

using test::Json;
using test::ShopSetup;
using test::ShopWorld;

TEST(ShopPurchase, PayingAndTheNewStarAreOneWriteAndTheBuyIsRecordedAfterIt) {
    struct Case {
        const char* what;
        int card;
        Json levels; // saved upgrade levels before the purchase
        int money;
        Json levelsAfter;
        int moneyAfter;
    };
    for (const Case& c : {Case{"a first star", 0, {0, 0, 0, 0}, 400, {1, 0, 0, 0}, 300},
                          Case{"a middle star", 1, {0, 1, 0, 0}, 250, {0, 2, 0, 0}, 0},
                          Case{"the last star", 0, {2, 0, 0, 0}, 900, {3, 0, 0, 0}, 400}}) {
        SCOPED_TRACE(c.what);
        ShopSetup s;
        s.money = c.money;
        s.save = Json{{"TutorialPassed", true}, {"TrapsUpgradesLevels", c.levels}};
        ShopWorld w(s);
        const auto& recorded = w.t.engine.Events().Recorded();
        const size_t before = recorded.size();
        ShopCard* card = w.Card(c.card);
        ASSERT_TRUE(card->ButtonEnabled());
        card->OnUpgradeTrap();

        std::vector<std::string> names;
        for (size_t i = before; i < recorded.size(); ++i)
            names.push_back(recorded[i]["event"].get<std::string>());
        EXPECT_EQ(std::count(names.begin(), names.end(), "saved"), 1);
        // The buy is recorded once it is on disk: a crash after the event keeps it.
        const auto saved = std::find(names.begin(), names.end(), "saved");
        const auto buy = std::find(names.begin(), names.end(), "shop_buy");
        ASSERT_NE(buy, names.end());
        EXPECT_LT(saved, buy);
        EXPECT_EQ(w.Saved()["Money"], c.moneyAfter);
        EXPECT_EQ(w.Saved()["TrapsUpgradesLevels"], c.levelsAfter);
    }
}

} // namespace
} // namespace tl
