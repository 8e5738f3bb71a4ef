// The shop: card states by unlock level, buying stars at the catalogue's prices and what the
// balance allows, saved upgrade levels of any length, and where the shop closes (or never opens).

#include "ShopWorld.h"

#include "platform/ui/Graphic.h"
#include "ui/AppearController.h"
#include "ui/CustomButton.h"
#include "ui/Icon.h"

#include <nlohmann/json.hpp>

namespace tl {
namespace {

using test::Json;
using test::Kind;
using test::ShopSetup;
using test::ShopWorld;

// The path is relative to the card's own object and must match the child names in the shop prefab.
// Callers use the result without a null check, so a part renamed in the prefab has to be renamed
// in these tests too.
SceneObject* Part(ShopCard* card, const std::string& path) {
    return card->Object().Find(path);
}
// Reads the part's own active flag, not the state of its parents, so a part can count as on while
// an object above it is switched off.
bool On(ShopCard* card, const std::string& path) {
    return Part(card, path)->ActiveSelf();
}
// Adds the active flag of each star's "Full" child as 0 or 1, so the result is what the card
// shows, to be compared with the level it holds in UpgradeLevel().
int FullStars(ShopCard* card) {
    int n = 0;
    for (const Ref<Icon>& star : card->Stars())
        n += star->Object().Find("Full")->ActiveSelf();
    return n;
}
bool Covered(ShopCard* card) {
    return On(card, "Button/Cover");
}

// The setup keeps the default unlock levels 1, 1, 3 and 6 and saves three stars for card 0, so
// that card is fully upgraded at each level played while the others change with the level.
TEST(ShopCards, StatesFollowTheUnlockLevelsAgainstTheLevelPlayed) {
    struct Case {
        int level;
        std::vector<ShopCardState> states;
        int progress; // percent shown on the InProgress card, -1 without one
    };
    using S = ShopCardState;
    // The first card still to be unlocked is InProgress and those after it are Locked. Its
    // percentage runs from the previous unlock level to its own: at level 2 the card for level 3
    // shows (2 - 1) / (3 - 1) = 50%, and at level 4 the card for level 6 shows (4 - 3) / (6 - 3) =
    // 33%, rounded down. At level 6 nothing is left to unlock, hence -1.
    const Case cases[] = {
        {1, {S::FullyUpgraded, S::Unlocked, S::InProgress, S::Locked}, 0},
        {2, {S::FullyUpgraded, S::Unlocked, S::InProgress, S::Locked}, 50},
        {4, {S::FullyUpgraded, S::Unlocked, S::Unlocked, S::InProgress}, 33},
        {6, {S::FullyUpgraded, S::Unlocked, S::Unlocked, S::Unlocked}, -1},
    };
    for (const Case& c : cases) {
        ShopSetup s;
        s.level = c.level;
        s.save = Json{{"TutorialPassed", true}, {"TrapsUpgradesLevels", {3, 0, 0, 0}}};
        ShopWorld w(s);
        for (int i = 0; i < 4; ++i) {
            ShopCard* card = w.Card(i);
            EXPECT_EQ(card->State(), c.states[static_cast<size_t>(i)])
                << "level " << c.level << " card " << i;
            // The lock and its cover belong to the Locked state alone. An InProgress card cannot
            // be bought yet either, but it must show its percentage instead.
            const bool locked = c.states[static_cast<size_t>(i)] == S::Locked;
            EXPECT_EQ(On(card, "Scalable/Lock"), locked) << c.level << " " << i;
            EXPECT_EQ(On(card, "Scalable/LockCover"), locked) << c.level << " " << i;
            if (c.states[static_cast<size_t>(i)] == S::InProgress) {
                const auto* percents = Part(card, "Scalable/Percents")->Get<Text>();
                EXPECT_TRUE(percents->Object().ActiveSelf());
                EXPECT_EQ(percents->GetText(), std::to_string(c.progress) + "%");
                // The tolerance allows for the rounded percentage: a fill of exactly 1/3 differs
                // from 33 / 100 by about 0.0033.
                EXPECT_NEAR(Part(card, "Scalable/Icon")->Get<Image>()->FillAmount(), c.progress / 100.0f,
                            0.01f);
            }
        }
        // The fully upgraded look: the catalogue's card face, no icon background, every star full.
        ShopCard* full = w.Card(0);
        EXPECT_EQ(Part(full, "Scalable/Face")->Get<Image>()->Sprite(), "card_gold");
        EXPECT_FALSE(On(full, "Scalable/IconBG"));
        EXPECT_EQ(FullStars(full), 3);
        // With three stars there is no next price in the catalogue, and the card reports 0 for it.
        // A zero price therefore means nothing to sell, not a free star, which is why the button
        // must be off as well.
        EXPECT_EQ(full->UpgradePrice(), 0);
        EXPECT_FALSE(full->ButtonEnabled());
    }
}

// The texts come from the catalogue's "double kind N" entries, shown in capitals. At level 2 card
// 2 is InProgress and card 3 is Locked, yet both use the same "unlocks at" wording.
TEST(ShopCards, EachCardSaysWhenItUnlocksOrWhatItsStarsLeftBuy) {
    ShopSetup s;
    s.level = 2; // unlock levels 1, 1, 3, 6
    // Enough for all three stars of card 1: 100 + 250 + 500 = 850. With less than that, a later
    // purchase would be refused and its text would not change.
    s.money = 1000;
    s.save = Json{{"TutorialPassed", true}, {"TrapsUpgradesLevels", {3, 0, 0, 0}}};
    ShopWorld w(s);
    auto line = [&](int i) { return Part(w.Card(i), "Scalable/Line")->Get<Text>(); };
    const char* const expected[] = {"DOUBLE KIND 0!", "3 STARS: DOUBLE KIND 1", "UNLOCKS AT LEVEL 3",
                                    "UNLOCKS AT LEVEL 6"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(line(i)->GetText(), expected[i]) << "card " << i;
        EXPECT_TRUE(line(i)->Object().ActiveSelf()) << "card " << i;
    }
    // Each star bought counts down to the fully upgraded form.
    const char* const afterStars[] = {"2 MORE STARS: DOUBLE KIND 1", "1 MORE STAR: DOUBLE KIND 1",
                                      "DOUBLE KIND 1!"};
    for (const char* text : afterStars) {
        // No frame runs between the purchase and the check, so the call itself has to refresh the
        // line.
        w.Card(1)->OnUpgradeTrap();
        EXPECT_EQ(line(1)->GetText(), text);
    }
}

// The two balances lie on either side of the second star's price of 250, so the test fixes the
// comparison: a balance equal to the price is enough.
TEST(ShopCards, TheButtonSellsTheNextStarOnlyWhileTheBalanceCoversItsPrice) {
    struct Case {
        int money;
        bool enabled;
    };
    for (const Case& c : {Case{249, false}, Case{250, true}}) {
        ShopSetup s;
        s.money = c.money;
        // One saved star on card 0 makes the next price the second entry of the default list 100,
        // 250, 500.
        s.save = Json{{"TutorialPassed", true}, {"TrapsUpgradesLevels", {1, 0, 0, 0}}};
        ShopWorld w(s);
        ShopCard* card = w.Card(0);
        EXPECT_EQ(FullStars(card), 1);
        EXPECT_EQ(card->UpgradePrice(), 250);
        EXPECT_EQ(Part(card, "Button/Price")->Get<Text>()->GetText(), "250");
        EXPECT_EQ(card->ButtonEnabled(), c.enabled) << c.money;
        EXPECT_EQ(Covered(card), !c.enabled) << c.money;

        // A press on the button, through the pointer.
        w.Tap(w.Center(*card->Button()));
        // Half a second at 60 frames a second, so that whatever the press sets off has happened
        // before the checks. For the refused press this wait is what gives the unchanged balance
        // and the missing event their meaning.
        w.t.Frames(30);
        // A refused press must leave no trace in the level, the balance or the events. The checks
        // below this branch describe a completed purchase, so this case ends here.
        if (!c.enabled) {
            EXPECT_EQ(card->UpgradeLevel(), 1);
            EXPECT_EQ(w.wallet_->Money(), 249);
            EXPECT_TRUE(w.Events("shop_buy").empty());
            continue;
        }
        EXPECT_EQ(w.wallet_->Money(), 0);
        EXPECT_EQ(card->UpgradeLevel(), 2);
        EXPECT_EQ(FullStars(card), 2);
        EXPECT_EQ(card->UpgradePrice(), 500);
        EXPECT_EQ(Part(card, "Button/Price")->Get<Text>()->GetText(), "500");
        // Every other card rechecked its button against the new balance.
        EXPECT_TRUE(Covered(w.Card(1)));
        // Card 1 has no stars and needs 100, which the balance of 250 covered before the purchase
        // and the 0 left after it does not.
        EXPECT_FALSE(w.Card(1)->ButtonEnabled());
        EXPECT_EQ(w.Saved()["TrapsUpgradesLevels"], Json({2, 0, 0, 0}));
        EXPECT_EQ(w.Saved()["Money"], 0);
        const auto buys = w.Events("shop_buy");
        ASSERT_EQ(buys.size(), 1u);
        EXPECT_EQ(buys[0]["kind"], 0);
        // The event carries the level reached by the purchase, not the one before it, and the
        // balance after payment.
        EXPECT_EQ(buys[0]["level"], 2);
        EXPECT_EQ(buys[0]["price"], 250);
        EXPECT_EQ(buys[0]["balance"], 0);
    }
}

TEST(ShopCards, BuyingTheLastStarFullyUpgradesTheCardAndHidesItsButton) {
    ShopSetup s;
    // The third star costs 500, so 100 must remain.
    s.money = 600;
    s.save = Json{{"TutorialPassed", true}, {"TrapsUpgradesLevels", {0, 2, 0, 0}}};
    ShopWorld w(s);
    ShopCard* card = w.Card(1);
    ASSERT_TRUE(card->ButtonEnabled());
    card->OnUpgradeTrap();
    // The state changes with the purchase, but the button is hidden by its appearer over some
    // frames, so its object is checked only after this wait.
    w.t.Frames(40);
    EXPECT_EQ(card->State(), ShopCardState::FullyUpgraded);
    EXPECT_EQ(card->UpgradeLevel(), 3);
    EXPECT_EQ(Part(card, "Scalable/Face")->Get<Image>()->Sprite(), "card_gold");
    EXPECT_FALSE(On(card, "Scalable/IconBG"));
    EXPECT_FALSE(card->ButtonEnabled());
    EXPECT_FALSE(Part(card, "Button")->ActiveSelf()); // its appearer hid it
    EXPECT_EQ(w.wallet_->Money(), 100);
    EXPECT_EQ(w.Saved()["TrapsUpgradesLevels"], Json({0, 3, 0, 0}));
}

TEST(ShopCards, APriceNeverTakesTheBalanceBelowZeroHoweverFastTheButtonIsPressed) {
    ShopSetup s;
    s.money = 300;
    // Both cards ask 250 for their first star, so 300 pays for one star in total, on either card.
    s.kinds = {{1, {250, 250, 250}}, {1, {250}}};
    ShopWorld w(s);
    ShopCard* card = w.Card(0);
    // Two presses in one frame: the second finds the balance short.
    card->OnUpgradeTrap();
    card->OnUpgradeTrap();
    EXPECT_EQ(w.wallet_->Money(), 50);
    EXPECT_EQ(card->UpgradeLevel(), 1);
    // And a press while the counter still counts down from 300.
    w.t.Frames(3);
    // Guards the point of the next two presses. The wallet already holds 50 while the counter
    // still shows more than 250, so a purchase checked against the shown number would go through
    // and take the balance to -200.
    ASSERT_GT(w.wallet_->ShownMoney(), 250.0f);
    card->OnUpgradeTrap();
    w.Card(1)->OnUpgradeTrap();
    w.t.Frames(60);
    EXPECT_EQ(w.wallet_->Money(), 50);
    EXPECT_EQ(card->UpgradeLevel(), 1);
    EXPECT_EQ(w.Card(1)->UpgradeLevel(), 0);
    // Four presses were made in all, and only the first may leave an event.
    EXPECT_EQ(w.Events("shop_buy").size(), 1u);
    EXPECT_EQ(w.Saved()["Money"], 50);
}

TEST(ShopSaves, UpgradeLevelsOfAnyLengthFitTheCatalogue) {
    struct Case {
        const char* what;
        Json saved; // TrapsUpgradesLevels in the file, null: absent
        int kinds;
        std::vector<int> cards; // the cards' upgrade levels
        Json savedAfter;        // the file's list once the shop has started
    };
    // An absent or empty list is written back as zeros when the shop starts. A list of another
    // length is left alone in the file, while the cards take the levels that fit and 0 for the
    // rest: 3, 1, 2 over ten kinds gives seven zeros after it.
    const Case cases[] = {
        {"first start", nullptr, 4, {0, 0, 0, 0}, Json({0, 0, 0, 0})},
        {"empty", Json::array(), 4, {0, 0, 0, 0}, Json({0, 0, 0, 0})},
        {"from a smaller catalogue", Json({3, 1, 2}), 10, {3, 1, 2, 0, 0, 0, 0, 0, 0, 0}, Json({3, 1, 2})},
        {"from a bigger catalogue", Json({1, 2, 3, 1, 2, 3}), 4, {1, 2, 3, 1}, Json({1, 2, 3, 1, 2, 3})},
    };
    for (const Case& c : cases) {
        ShopSetup s;
        // Each kind is unlocked and costs 10 a star, and card 1 starts with two stars at most, so
        // the purchase below succeeds in each case.
        s.kinds.assign(static_cast<size_t>(c.kinds), Kind{1, {10, 10, 10}});
        s.money = 1000;
        s.save = Json{{"TutorialPassed", true}};
        // The key is added only when the case has a list, which keeps "absent" apart from an empty
        // array.
        if (!c.saved.is_null()) (*s.save)["TrapsUpgradesLevels"] = c.saved;
        ShopWorld w(s);
        std::vector<int> levels;
        for (ShopCard* card : w.menu->ShopCards())
            levels.push_back(card->UpgradeLevel());
        EXPECT_EQ(levels, c.cards) << c.what;
        EXPECT_EQ(w.Saved()["TrapsUpgradesLevels"], c.savedAfter) << c.what;
        // The next purchase writes one level per catalogue entry.
        w.Card(1)->OnUpgradeTrap();
        // The list of three grows to ten entries here and the list of six is cut to four.
        EXPECT_EQ(w.Saved()["TrapsUpgradesLevels"].size(), static_cast<size_t>(c.kinds)) << c.what;
    }
}

// Values are brought to the nearest valid one: -2 stars becomes 0, so the first price of 100
// applies, 7 becomes 3, and card index 99 becomes 3 among four cards.
TEST(ShopSaves, OutOfRangeSavedValuesStayInsideTheCatalogue) {
    ShopSetup s;
    s.money = 1000;
    s.save = Json{{"TutorialPassed", true}, {"ShopIndex", 99}, {"TrapsUpgradesLevels", {-2, 7, 0, 0}}};
    ShopWorld w(s);
    EXPECT_EQ(w.Card(0)->UpgradeLevel(), 0);
    EXPECT_EQ(w.Card(0)->UpgradePrice(), 100);
    EXPECT_EQ(w.Card(1)->State(), ShopCardState::FullyUpgraded);
    EXPECT_EQ(FullStars(w.Card(1)), 3);
    w.Card(1)->OnUpgradeTrap(); // nothing left to sell
    EXPECT_EQ(w.wallet_->Money(), 1000);
    EXPECT_EQ(w.selector->CurrentElementIndex(), 3); // the last card
}

TEST(ShopFlow, TheGuidedLevelNeverShowsTheShop) {
    ShopSetup s;
    // The false flag alone makes this the guided level; the rest of the setup is the default one.
    s.save = Json{{"TutorialPassed", false}};
    ShopWorld w(s);
    EXPECT_TRUE(w.menu->IsHidden());
    EXPECT_FALSE(w.t.scene().FindObject("Canvas/Shop/Carousel")->ActiveSelf());
    EXPECT_FALSE(w.t.scene().FindObject("Canvas/Shop/TapArea")->ActiveSelf());
    EXPECT_FALSE(w.t.scene().FindObject("Canvas/Wallet")->ActiveSelf());
    // The first post tap opens the card selection; the shop has nothing to close.
    GameStatesManager::Instance()->CallTrapTypeSelectionStart();
    w.t.Frames(2);
    EXPECT_TRUE(w.Events("shop_shown").empty());
    EXPECT_TRUE(w.Events("shop_closed").empty());
}

// Both ways of closing must end in the same state, with one shop_closed event and one start of the
// post selection.
TEST(ShopFlow, TheShopClosesAtTheFirstSelectionOrThroughItsTapArea) {
    for (const bool throughTapArea : {false, true}) {
        ShopWorld w;
        EXPECT_EQ(w.Events("shop_shown").size(), 1u);
        int postSelections = 0;
        // The address of the counter serves as the key under which the handler is registered, and
        // RemoveAll takes the same key at the end of the pass.
        GameStatesManager::Instance()->TrapPostSelectionStart.Add(&postSelections, [&] { ++postSelections; });
        if (throughTapArea) {
            // The tap area lies around the carousel: a press near the top of the screen.
            w.Tap({270.0f, 20.0f});
        } else {
            GameStatesManager::Instance()->CallTrapTypeSelectionStart();
        }
        w.t.Frames(40);
        EXPECT_TRUE(w.menu->IsHidden()) << throughTapArea;
        EXPECT_EQ(w.Events("shop_closed").size(), 1u) << throughTapArea;
        EXPECT_EQ(postSelections, 1) << throughTapArea; // the post hint's cue
        EXPECT_FALSE(w.t.scene().FindObject("Canvas/Shop/Carousel")->ActiveSelf()) << throughTapArea;
        // Closed for the rest of the level.
        w.menu->Hide();
        GameStatesManager::Instance()->CallTrapTypeSelectionStart();
        // Events() counts from the start of the level, so a total still at 1 shows that neither
        // the second Hide nor another selection closed the shop again.
        EXPECT_EQ(w.Events("shop_closed").size(), 1u) << throughTapArea;
        // The handler holds a reference to postSelections, which is destroyed before w, so it has
        // to leave the event while the counter still exists.
        GameStatesManager::Instance()->TrapPostSelectionStart.RemoveAll(&postSelections);
    }
}

} // namespace
} // namespace tl
