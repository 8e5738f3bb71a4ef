/*
 * Builds a small playable level around the real shop prefab and gives tests handles to drive and
 * inspect it. A ShopSetup describes the catalogue, level, balance and save; the ShopWorld
 * constructor turns it into files in a temporary folder, then loads a scene that refers to them
 * and runs the first frames. Files must be written before the scene loads, because its components
 * read them as they start. Afterwards tests act through cards or the pointer, and read results
 * from the recorded events and the save file.
 */
#pragma once
// A level with the shop prefab of the game over a catalogue made for the test, a wallet, and
// (optionally) saved progress written before the level starts.

#include "core/GameStatesManager.h"
#include "core/SaveLoadManager.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/UiSystem.h"
#include "screens/ShopCard.h"
#include "screens/ShopMenu.h"
#include "screens/SwipeSelector.h"
#include "screens/WalletController.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace tl::test {

using Json = nlohmann::json;

// Kind{1, {100}} is a trap unlocked from level 1 with a single star to buy; the number of prices
// is the number of stars.
struct Kind {
    int unlockLevel = 1;
    std::vector<int> prices = {100, 250, 500};
};

// With the defaults, level 2 has two unlocked cards, one in progress towards level 3 and one
// locked until level 6.
struct ShopSetup {
    std::vector<Kind> kinds = {{1}, {1}, {3}, {6}};
    int level = 2;
    int money = 0;
    // The saved record, as its file holds it; none: no saved-progress manager in the level.
    std::optional<Json> save = Json{{"TutorialPassed", true}};
};

// The raw pointers refer to components of the scene inside t and do not own them, so they must not
// be used once the world is gone.
struct ShopWorld {
    explicit ShopWorld(const ShopSetup& s = {}) : t(assets) {
        // The scene below names its components by type, so the types have to be registered before
        // it is loaded.
        RegisterGameTypes();
        std::filesystem::create_directories(assets / "prefabs");
        std::filesystem::create_directories(assets / "data");
        // The copy comes from the source tree, so a change to the game's prefab reaches these
        // tests. copy_file throws if the target exists, so the folder must be a fresh one.
        std::filesystem::copy_file(std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets/prefabs/shop.json",
                                   assets / "prefabs/shop.json");
        // The json library turns a braced list into an object when each element is a pair starting
        // with a string, and into an array otherwise. The nesting of braces in these literals
        // therefore decides the shape of the result.
        Json traps = {{"Traps", Json::array()}};
        for (size_t i = 0; i < s.kinds.size(); ++i)
            traps["Traps"].push_back({{"Name", "Kind" + std::to_string(i)},
                                      {"TrapSprite", "icon"},
                                      {"TrapSpriteBG", "circle"},
                                      {"FullyUpgradedSprite", "card_gold"},
                                      {"FullUpgrade", "double kind " + std::to_string(i)},
                                      {"UnlockLevel", s.kinds[i].unlockLevel},
                                      {"StarsPrices", s.kinds[i].prices}});
        // The unnamed stream is destroyed at the end of the statement, which closes the file
        // before anything reads it.
        std::ofstream(assets / "data/traps.json") << traps.dump();

        Json level = {
            {"name", "Level"},
            {"components",
             {{{"type", "GameStatesManager"}}, {{"type", "TestLevelManager"}, {"TestLevel", s.level}}}}};
        if (s.save) {
            // The balance goes into the record here and into the wallet's _startMoney below, so
            // both sources agree on s.money. A "Money" value in the setup's own record is
            // overwritten.
            Json record = *s.save;
            record["MoneyInitialized"] = true;
            record["Money"] = s.money;
            std::ofstream(t.dataFolder / "Saved General Data.json") << record.dump();
            level["components"].push_back(
                {{"type", "SaveLoadManager"}, {"_generalData", {{"_fileNameIdentifier", "General"}}}});
        }
        Json wallet = {{"name", "Wallet"},
                       {"components",
                        {{{"type", "UiRect"}, {"_sizeDelta", {300, 100}}},
                         {{"type", "Text"}},
                         {{"type", "ScaleController"}, {"TimescaleType", "Unscaled"}},
                         {{"type", "WalletController"},
                          {"_value", {{"ref", "Canvas/Wallet"}}},
                          {"_appearer", {{"ref", "Canvas/Wallet"}}},
                          {"_startMoney", s.money}}}}};
        // The card offer the closing shop hands its levels to, switched off: these levels never
        // open it.
        Json offer = {{"name", "Offer"},
                      {"active", false},
                      {"components",
                       {{{"type", "GroupOpacity"}},
                        {{"type", "ScaleController"}},
                        {{"type", "CardsSelectorMenu"},
                         {"_panelAppearer", {{"ref", "Canvas/Offer"}}},
                         {"_panelCG", {{"ref", "Canvas/Offer"}}}}}}};
        // The empty path addresses the prefab's root, where ShopMenu gets its links to the wallet
        // and the offer of this scene.
        Json shop = {{"prefab", "prefabs/shop.json"},
                     {"overrides",
                      {{"",
                        {{"ShopMenu",
                          {{"_wallet", {{"ref", "Canvas/Wallet"}}},
                           {"_cardsSelector", {{"ref", "Canvas/Offer"}}}}}}}}}};
        Json scene = {{"objects",
                       {level,
                        {{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}},
                        {{"name", "Canvas"},
                         {"components", {{{"type", "Canvas"}}}},
                         {"children", {wallet, offer, shop}}}}}};
        auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(scene, "shop.json");
        // The message is evaluated only if the check fails, so error is not dereferenced after a
        // successful load.
        EXPECT_FALSE(error) << error->Message();
        // What the level does at its start, such as recording shop_shown, is done when the
        // constructor returns, so a test finds those events already in the list.
        t.Frames(2);
        menu = t.scene().FindObject("Canvas/Shop")->Get<ShopMenu>();
        selector = menu->Selector();
        wallet_ = t.scene().FindObject("Canvas/Wallet")->Get<WalletController>();
    }

    // A negative index becomes a huge one in the cast, so at() throws for it just as for an index
    // past the last card.
    ShopCard* Card(int i) const { return menu->ShopCards().at(static_cast<size_t>(i)); }
    // Searches the whole history since the level began and returns copies in recorded order.
    std::vector<Json> Events(const std::string& name) {
        std::vector<Json> out;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // Reads the file anew at each call, so it shows what has reached the disk rather than what the
    // game holds in memory. It needs a setup with a save; parsing throws if there is no file.
    Json Saved() const {
        std::ifstream in(t.dataFolder / "Saved General Data.json");
        return Json::parse(in);
    }
    glm::vec2 Center(const Component& c) {
        return UiSystem::Of(t.scene()).WidgetCenterPixels(*c.Object().Get<UiRect>());
    }
    // Press and release each get a frame of their own, so the interface sees the pointer down
    // before it sees it go up.
    void Tap(glm::vec2 pixel) {
        t.engine.Input().PressPointer(pixel);
        t.Frames(1);
        t.engine.Input().ReleasePointer(pixel);
        t.Frames(1);
    }

    // Must stay declared before t: members are initialised in this order, and t is constructed
    // from this path.
    std::filesystem::path assets = MakeTempFolder("shop");
    TestEngine t;
    ShopMenu* menu = nullptr;
    SwipeSelector* selector = nullptr;
    WalletController* wallet_ = nullptr;
};

} // namespace tl::test
