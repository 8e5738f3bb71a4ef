// The authored card panel (assets/prefabs/card_panel.json) against the real catalogue and sprites:
// it loads, carries every card, draws only known sprites, and an offer reads and clicks as a row.

#include "core/GameStatesManager.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/RegisterCardTypes.h"
#include "screens/TrapCard.h"
#include "screens/UpgradeCard.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"
#include "traps/MinMaxUpgradesPreset.h"
#include "traps/RegisterTrapsTypes.h"
#include "ui/RegisterWidgetTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace tl {
namespace {

// Loads the shipped assets folder through the scene loader and holds the result against the same
// JSON files, read a second time from disk. PanelWorld puts the panel prefab under a canvas, steps
// two frames and keeps the selector, or null when the panel's root is not found. The panel tests
// walk the selector's cards or the images below it. The curve test needs no scene and calls the
// upgrade card's static functions. The offer test drives the stage machine and the pointer, then
// reads the recorded events.
const std::filesystem::path ASSETS = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets";

struct PanelWorld {
    // The level is handed to TestLevelManager. The tests that read the cards at rest use 1; the
    // offer test uses 3 and expects three cards.
    explicit PanelWorld(int level) {
        test::RegisterGameTypes();
        const Json scene = {
            {"objects",
             {{{"name", "Level"},
               {"components",
                {{{"type", "GameStatesManager"}}, {{"type", "TestLevelManager"}, {"TestLevel", level}}}}},
              {{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children", {{{"prefab", "prefabs/card_panel.json"}}}}}}}};
        auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(scene, "panel.json");
        EXPECT_FALSE(error) << error->Message();
        t.Frames(2);
        SceneObject* root = t.scene().FindObject("Canvas/CardsSelector");
        selector = root ? root->Get<CardsSelectorMenu>() : nullptr;
    }
    test::TestEngine t{ASSETS};
    CardsSelectorMenu* selector = nullptr;
};

// A missing or malformed file makes the parse throw, which fails the calling test and does not
// hand back an empty value.
Json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return Json::parse(in);
}

TEST(CardPanel, HoldsOneTrapCardPerCatalogueEntryAndOneUpgradeCardPerType) {
    PanelWorld w(1);
    ASSERT_NE(w.selector, nullptr);
    // A selector whose panel could not make an offer switches itself off, so being enabled shows
    // that the panel passed that check.
    EXPECT_TRUE(w.selector->Enabled());
    const Json catalogue = ReadJson(ASSETS / "data" / "traps.json")["Traps"];
    std::vector<int> trapIndices;
    std::set<UpgradeType> upgrades;
    for (ICard* card : w.selector->Cards()) {
        if (auto* trap = dynamic_cast<TrapCard*>(card)) {
            trapIndices.push_back(trap->TrapIndex());
            EXPECT_EQ(trap->CardName(), catalogue[static_cast<size_t>(trap->TrapIndex())]["Name"]);
            EXPECT_EQ(trap->Stars().size(),
                      catalogue[static_cast<size_t>(trap->TrapIndex())]["StarsPrices"].size());
        } else if (auto* upgrade = dynamic_cast<UpgradeCard*>(card)) {
            // The insert reports false for a type already in the set, so a second card of one type
            // fails here. The size check at the end then catches a missing type.
            EXPECT_TRUE(upgrades.insert(upgrade->UpgradeType()).second) << upgrade->CardName();
            EXPECT_EQ(upgrade->LevelText(), "LEVEL 1");
        }
        EXPECT_FALSE(card->CardComponent().Object().ActiveSelf())
            << card->CardName() << " is authored switched on";
    }
    // The indices must come out as 0, 1, 2 and so on, in that order. A missing, doubled or swapped
    // trap card breaks the comparison.
    std::vector<int> expected(catalogue.size());
    for (size_t i = 0; i < expected.size(); ++i)
        expected[i] = static_cast<int>(i);
    EXPECT_EQ(trapIndices, expected);
    EXPECT_EQ(upgrades.size(), 4u);
}

TEST(CardPanel, EveryCardSaysWhatItDoesInALine) {
    PanelWorld w(1);
    ASSERT_NE(w.selector, nullptr);
    const Json catalogue = ReadJson(ASSETS / "data" / "traps.json")["Traps"];
    for (ICard* card : w.selector->Cards()) {
        SCOPED_TRACE(card->CardName());
        if (auto* trap = dynamic_cast<TrapCard*>(card)) {
            const Json& entry = catalogue[static_cast<size_t>(trap->TrapIndex())];
            // Stops the test here, because reading a missing key from a const JSON object is
            // undefined.
            ASSERT_TRUE(entry.contains("Description"));
            EXPECT_FALSE(entry["Description"].get<std::string>().empty());
            EXPECT_EQ(trap->DescriptionText(), entry["Description"]);
            // What the shop's stars buy, on its card.
            EXPECT_FALSE(entry.value("FullUpgrade", std::string()).empty());
        } else if (auto* upgrade = dynamic_cast<UpgradeCard*>(card)) {
            EXPECT_FALSE(upgrade->DescriptionText().empty());
        }
    }
}

// The upgrade cards' numbers, from the level's own curves (assets/data/upgrades): the size pick
// and each kind's speed pick, as the gain over the pace or size the traps have now.
TEST(UpgradeCardLine, TheNumberFollowsTheUpgradeCurve) {
    auto curve = [](const char* file) {
        const Json j = ReadJson(ASSETS / "data" / "upgrades" / file);
        MinMaxUpgradesPreset p;
        p.MinValue = j["MinValue"];
        p.MaxValue = j["MaxValue"];
        p.StepPerLevel = j["StepPerLevel"];
        return p;
    };
    const MinMaxUpgradesPreset size = curve("size.json");
    // The gain is measured against the size at the given level, not against the starting size: 1.0
    // to 1.1 is 10 %, while the same step from 1.1 is 0.1 / 1.1, or 9 %. At level 6 nothing is
    // left to gain and words replace the number.
    EXPECT_EQ(UpgradeCard::SizeLine(UpgradeCard::SizeGainPercent(size, 0)), "+10 % size");
    EXPECT_EQ(UpgradeCard::SizeLine(UpgradeCard::SizeGainPercent(size, 1)), "+9 % size"); // 1.1 to 1.2
    EXPECT_EQ(UpgradeCard::SizeLine(UpgradeCard::SizeGainPercent(size, 6)), "Traps are at their biggest");

    struct Case {
        const char* file;
        int level;
        int gain;
    };
    // The bat's curve holds waits, so its gain is the old wait over the new one: 1 / 0.9 gives 11
    // % and 0.6 / 0.5 gives 20 %. The bubble gun's curve holds a speed, so its gain is new over
    // old: 2 / 1.9 gives 5 %.
    const Case speeds[] = {
        {"speed_baseball_bat.json", 0, 11}, // waits x 0.9: a ninth more swings
        {"speed_baseball_bat.json", 4, 20}, // waits 0.6 to 0.5
        {"speed_baseball_bat.json", 5, 0},  // the waits are at their shortest
        {"speed_bubble_gun.json", 0, 15},   // animation x 1.15
        {"speed_bubble_gun.json", 6, 5},    // 1.9 to its cap of 2
        {"speed_bubble_gun.json", 7, 0},    {"speed_saw.json", 0, 20},
    };
    for (const Case& c : speeds) {
        SCOPED_TRACE(testing::Message() << c.file << " from level " << c.level);
        EXPECT_EQ(UpgradeCard::SpeedGainPercent(curve(c.file), c.level), c.gain);
    }
    // The two arguments are the lowest and highest gain. Equal gains give one number, different
    // ones a range, and two zeros the closing sentence.
    EXPECT_EQ(UpgradeCard::SpeedLine(11, 11), "+11 % speed");
    EXPECT_EQ(UpgradeCard::SpeedLine(11, 20), "+11-20 % speed");
    EXPECT_EQ(UpgradeCard::SpeedLine(0, 0), "Traps are at their fastest");

    const Json spawn = ReadJson(ASSETS / "data" / "spawn_upgrades.json");
    // A match at position 0 means the line starts with this text; what follows it is left open.
    EXPECT_EQ(UpgradeCard::EnemyCountLine(spawn["AdditionalEnemiesPerLevel"]).rfind("+6 stickmen", 0), 0u);
}

TEST(CardPanel, DrawsOnlySpritesTheAtlasKnows) {
    PanelWorld w(1);
    const Json sprites = ReadJson(ASSETS / "ui" / "sprites.json");
    std::set<std::string> known;
    for (const Json& s : sprites["sprites"])
        known.insert(s["name"].get<std::string>());
    // The trap icons come from the catalogue, not from the panel.
    const Json catalogue = ReadJson(ASSETS / "data" / "traps.json");
    std::set<std::string> fromCatalogue;
    for (const Json& trap : catalogue["Traps"])
        fromCatalogue.insert(trap["TrapSprite"].get<std::string>());
    std::vector<Image*> images;
    w.t.scene().FindObject("Canvas/CardsSelector")->FindAllInSubtree<Image>(images, true);
    // With no images the loop below would pass without having checked anything.
    ASSERT_FALSE(images.empty());
    for (const Image* image : images) {
        const std::string& sprite = image->Sprite();
        if (sprite.empty() || fromCatalogue.count(sprite)) continue;
        EXPECT_TRUE(known.count(sprite))
            << image->Object().Path() << " draws unknown sprite \"" << sprite << "\"";
    }
}

TEST(CardPanel, AnOfferShowsItsCardsSideBySideOnScreenAndTheyClick) {
    PanelWorld w(3);
    GameStatesManager* states = GameStatesManager::Instance();
    states->CallTrapTypeSelectionStart();
    // 40 frames are about 0.67 s, enough for the panel to appear and the cards to accept a press.
    w.t.Frames(40);
    const std::vector<ICard*> shown = w.selector->ShownCards();
    ASSERT_EQ(shown.size(), 3u);
    // Starts below zero, so that a first card standing exactly at the left edge still passes the
    // strict comparison.
    float lastRight = -1.0f;
    for (ICard* card : shown) {
        const UiBox box = card->CardComponent().Object().Get<UiRect>()->CanvasBox();
        EXPECT_GE(box.min.x, 0.0f) << card->CardName();
        EXPECT_LE(box.max.x, 1080.0f) << card->CardName();
        EXPECT_GT(box.min.x, lastRight) << card->CardName() << " overlaps the card before it";
        lastRight = box.max.x;
    }
    UiSystem& ui = UiSystem::Of(w.t.scene());
    const glm::vec2 centre = ui.WidgetCenterPixels(*shown[1]->CardComponent().Object().Get<UiRect>());
    // Press and release fall in separate frames, so the button sees a pointer go down and then up
    // over the same card.
    w.t.engine.Input().PressPointer(centre);
    w.t.Frames(1);
    w.t.engine.Input().ReleasePointer(centre);
    w.t.Frames(1);
    const auto& events = w.t.engine.Events().Recorded();
    const auto picked =
        std::find_if(events.begin(), events.end(), [](const Json& e) { return e["event"] == "card_picked"; });
    // Must hold before the iterator is read on the next line.
    ASSERT_NE(picked, events.end());
    EXPECT_EQ((*picked)["card"], shown[1]->CardName());
}

} // namespace
} // namespace tl
