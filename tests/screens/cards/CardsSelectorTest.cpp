// The card offer: which cards an offer may hold, the forced trap card, where a pick leads, shop
// levels on trap cards, test upgrades, the panel fade, and card panels that could never offer.

#include "core/GameStatesManager.h"
#include "enemies/SpawnersManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/RegisterCardTypes.h"
#include "screens/TrapCard.h"
#include "screens/UpgradeCard.h"
#include "support/AllTypes.h"
#include "support/PostParts.h"
#include "support/TestEngine.h"
#include "traps/RegisterTrapsTypes.h"
#include "traps/Trap.h"
#include "traps/TrapPost.h"
#include "ui/CustomButton.h"
#include "ui/Icon.h"
#include "ui/RegisterWidgetTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <set>

namespace tl {
namespace {

// A trap model that does nothing but be placed.
class StubTrap : public Trap {
public:
    void OnTrapAppeared() override {}
    void UpgradeSpeed(int) override {}
};

// One catalogue entry. Its position in the list is its trap index, its name also forms the icon
// sprite ("Bat" gives "icon_Bat"), and stars is the number of prices written for it.
struct Kind {
    std::string name;
    int unlockLevel = 1;
    int stars = 3;
};

struct WorldSetup {
    std::vector<Kind> kinds = {{"Bat"}, {"Flame"}, {"Lazer"}};
    int level = 1;
    int postCount = 3; // posts that may carry a trap
    int posts = 3;     // posts in the scene
    // The most cards one offer may show. An offer with fewer candidates shows fewer cards.
    int poolSize = 3;
    bool upgradeCards = true;
    int sizeTest = -1; // UpgradesTester.SizeUpgrade
    // Seeds the engine. The offers are drawn at random, so tests of a drawing rule repeat over
    // many seeds.
    uint64_t seed = 1;
    float panelAppear = 0.4f; // seconds the panel takes to appear
};

Json Rect(float x = 0, float y = 0, float w = 100, float h = 100) {
    return {{"type", "UiRect"}, {"_anchoredPosition", {x, y}}, {"_sizeDelta", {w, h}}};
}

// The click is wired by object path, component type and method name, so path must be the object
// that carries the card component itself.
Json Button(const std::string& path, const char* card) {
    return {{"type", "CustomButton"},
            {"_pointerClick",
             Json::array({{{"target", {{"ref", path}}}, {"component", card}, {"method", "OnCardClicked"}}})}};
}

// The references are full scene paths built from cards, which must therefore be the path of the
// object this card is added to. Renaming a child here means changing its references as well.
Json TrapCardObject(int index, const std::string& cards) {
    const std::string path = cards + "/Trap" + std::to_string(index);
    // One star is authored, switched off, as the template. The card shows one star per price, so
    // the default of three prices gives three stars with an Empty and a Full child each.
    Json star = {{"name", "Star"},
                 {"active", false},
                 {"components",
                  {Rect(0, 0, 40, 40),
                   {{"type", "Icon"},
                    {"_fullIcon", {{"ref", path + "/Stars/Star/Full"}}},
                    {"_emptyIcon", {{"ref", path + "/Stars/Star/Empty"}}},
                    {"_fullStarAppearer", {{"ref", path + "/Stars/Star/Full"}}}}}},
                 {"children",
                  {{{"name", "Empty"}, {"components", {Rect(), {{"type", "Image"}, {"_sprite", "star"}}}}},
                   {{"name", "Full"},
                    {"active", false},
                    {"components",
                     {Rect(),
                      {{"type", "Image"}, {"_sprite", "star"}},
                      {{"type", "ScaleController"}},
                      {{"type", "UIElement"}, {"_appearers", {{{"ref", path + "/Stars/Star/Full"}}}}}}}}}}};
    // The card starts inactive, as the shipped cards do. The sprite panel_rounded on the body and
    // the name plate is what the shop test expects on a card that is not fully upgraded.
    return {{"name", "Trap" + std::to_string(index)},
            {"active", false},
            {"components",
             {Rect(0, 0, 300, 450),
              {{"type", "Image"}, {"_sprite", "panel_rounded"}},
              Button(path, "TrapCard"),
              {{"type", "TrapCard"},
               {"_trapIndex", index},
               {"_trapsPreset", {{"asset", "data/traps.json"}}},
               {"_cardBG", {{"ref", path}}},
               {"_nameBG", {{"ref", path + "/NameBG"}}},
               {"_iconBG", {{"ref", path + "/IconBG"}}},
               {"_icon", {{"ref", path + "/Icon"}}},
               {"_orangeNameBackSprite", "plate_orange"},
               {"_nameText", {{"ref", path + "/NameBG/Name"}}},
               {"_descriptionText", {{"ref", path + "/Line"}}},
               {"_starTemplate", {{"ref", path + "/Stars/Star"}}},
               {"_starsParent", {{"ref", path + "/Stars"}}}}}},
            {"children",
             {{{"name", "NameBG"},
               {"components", {Rect(), {{"type", "Image"}, {"_sprite", "panel_rounded"}}}},
               {"children", {{{"name", "Name"}, {"components", {Rect(), {{"type", "Text"}}}}}}}},
              {{"name", "IconBG"}, {"components", {Rect(), {{"type", "Image"}}}}},
              {{"name", "Icon"}, {"active", false}, {"components", {Rect(), {{"type", "Image"}}}}},
              {{"name", "Line"}, {"components", {Rect(), {{"type", "Text"}}}}},
              {{"name", "Stars"},
               {"active", false},
               {"components", {Rect(), {{"type", "RowLayout"}}}},
               {"children", {star}}}}}};
}

// The type serves as object name, as path element and as the card's upgrade type, so it has to be
// a name the loader accepts for that field.
Json UpgradeCardObject(const char* type, const std::string& cards) {
    const std::string path = cards + "/" + type;
    return {{"name", type},
            {"active", false},
            {"components",
             {Rect(0, 0, 300, 450),
              {{"type", "Image"}, {"_sprite", "panel_rounded"}},
              Button(path, "UpgradeCard"),
              {{"type", "UpgradeCard"},
               {"_upgradeType", type},
               {"_name", {{"ref", path + "/Name"}}},
               {"_level", {{"ref", path + "/Level"}}},
               {"_descriptionText", {{"ref", path + "/Line"}}}}}},
            {"children",
             {{{"name", "Name"}, {"components", {Rect(), {{"type", "Text"}}}}},
              {{"name", "Level"}, {"components", {Rect(), {{"type", "Text"}}}}},
              {{"name", "Line"}, {"components", {Rect(), {{"type", "Text"}}}}}}}};
}

// (A trap card outside the catalogue is refused when the level loads: see the traps' cross-check.)

// A level with the stage machine, the placement and its posts, the spawning, and a card panel.
struct CardsWorld {
    // The order matters: component types are registered and the data files written before the
    // scene that names them is loaded. Assets is declared before t, so the folder exists when the
    // engine is given its path.
    explicit CardsWorld(const WorldSetup& s = {}) : t(assets, s.seed) {
        test::RegisterGameTypes();
        // The registry is global and one test may build many worlds in a row, so the type is
        // looked up first and added only when it is absent.
        TypeRegistry::Global().FindOrAdd<StubTrap, Trap>("StubTrap");
        WriteData(s);
        // Must match the nesting of the canvas built further down, since the references inside the
        // cards start with this path.
        const std::string cards = "Canvas/Selector/Panel/Cards";
        Json cardList = Json::array();
        // The loop index is at once the card's trap index and the entry's position in the
        // catalogue that WriteData wrote from the same list.
        for (int i = 0; i < static_cast<int>(s.kinds.size()); ++i)
            cardList.push_back(TrapCardObject(i, cards));
        if (s.upgradeCards)
            for (const char* type : {"Size", "Speed", "Damage", "EnemyCount"})
                cardList.push_back(UpgradeCardObject(type, cards));

        Json posts = Json::array();
        for (int p = 0; p < s.posts; ++p) {
            Json traps = Json::array();
            // Every post carries its own inactive model of each kind, so any kind can be placed on
            // any post.
            for (int i = 0; i < static_cast<int>(s.kinds.size()); ++i)
                traps.push_back(
                    {{"name", "Model" + std::to_string(i)},
                     {"active", false},
                     {"components",
                      {{{"type", "StubTrap"},
                        {"_trapIndex", i},
                        {"_trapsPreset", {{"asset", "data/traps.json"}}},
                        {"_appearer",
                         {{"ref", "Post" + std::to_string(p + 1) + "/Model" + std::to_string(i)}}}},
                       {{"type", "ScaleController"}}}}});
            // Names count from 1 while p counts from 0. Three posts stand at x = -2, 0 and 2,
            // apart enough that a tap aimed at one centre misses the others' 1.2-wide boxes. Layer
            // 10 is the one TrapsManager is told to look for below.
            Json post = {{"name", "Post" + std::to_string(p + 1)},
                         {"position", {2.0f * static_cast<float>(p - 1), 0.0f, 10.0f}},
                         {"layer", 10},
                         {"components",
                          {{{"type", "BoxCollider"}, {"_size", {1.2, 1.2, 1.2}}}, {{"type", "TrapPost"}}}},
                         {"children", traps}};
            // Has to come before the push, which stores a copy of the post.
            test::AddPostParts(post);
            posts.push_back(post);
        }

        Json level = {{"name", "Level"},
                      {"components",
                       {{{"type", "GameStatesManager"}},
                        {{"type", "TestLevelManager"}, {"TestLevel", s.level}},
                        {{"type", "UpgradesTester"}, {"SizeUpgrade", s.sizeTest}},
                        {{"type", "TrapsManager"},
                         {"_sizeUpgradePreset", {{"asset", "data/flat.json"}}},
                         {"_postsCountPreset", {{"asset", "data/posts.json"}}},
                         {"_trapDetecterLayer", {10}}},
                        {{"type", "SpawnersManager"},
                         {"_preset", {{"asset", "data/levels.json"}}},
                         {"_upgradePreset", {{"asset", "data/spawn_upgrades.json"}}}}}}};
        // The selector sits on an object that stays active, and the panel it shows and hides is an
        // inactive child. The panel scales on unscaled time, so it also appears while the game's
        // time scale is 0.
        Json canvas = {
            {"name", "Canvas"},
            {"components", {{{"type", "Canvas"}}}},
            {"children",
             {{{"name", "Selector"},
               {"components",
                {{{"type", "UiRect"}, {"_anchorMin", {0, 0}}, {"_anchorMax", {1, 1}}, {"_sizeDelta", {0, 0}}},
                 {{"type", "CardsSelectorMenu"},
                  {"_panelAppearer", {{"ref", "Canvas/Selector/Panel"}}},
                  {"_panelCG", {{"ref", "Canvas/Selector/Panel"}}},
                  {"_upgradeTester", {{"ref", "Level"}}},
                  {"_cardsPoolSize", s.poolSize},
                  {"_alphaCurve", "linear"}}}},
               {"children",
                {{{"name", "Panel"},
                  {"active", false},
                  {"components",
                   {{{"type", "UiRect"},
                     {"_anchorMin", {0, 0}},
                     {"_anchorMax", {1, 1}},
                     {"_sizeDelta", {0, 0}}},
                    {{"type", "GroupOpacity"}},
                    {{"type", "ScaleController"},
                     {"TimescaleType", "Unscaled"},
                     {"_disappearedScale", {0.8, 0.8, 0.8}},
                     {"_appearingDuration", s.panelAppear},
                     {"_disappearingDuration", 0.4}}}},
                  {"children",
                   {// The full-screen shade behind the cards, as the shipped panel has.
                    {{"name", "Shade"},
                     {"components",
                      {{{"type", "UiRect"},
                        {"_anchorMin", {0, 0}},
                        {"_anchorMax", {1, 1}},
                        {"_sizeDelta", {0, 0}}},
                       {{"type", "Image"}, {"_color", {0, 0, 0, 0.5}}, {"_raycastTarget", true}}}}},
                    {{"name", "Cards"},
                     {"components",
                      {{{"type", "UiRect"}, {"_sizeDelta", {1000, 500}}}, {{"type", "RowLayout"}}}},
                     {"children", cardList}}}}}}}}}}};
        // The array is spelled out because nlohmann::json guesses the type of a plain braced list,
        // and a list of pairs that begin with strings becomes an object.
        Json scene = {
            {"objects",
             Json::array({level, {{"name", "Camera"}, {"components", {{{"type", "Camera"}}}}}, canvas})}};
        // The posts are added at the top level, where references such as Post1/Model0 start.
        for (auto& p : posts)
            scene["objects"].push_back(p);

        auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(scene, "cards.json");
        EXPECT_FALSE(error) << error->Message();
        // The upgrades tester acts one frame after the start, so two frames let a test read its
        // result without stepping further.
        t.Frames(2);
        selector = t.scene().FindObject("Canvas/Selector")->Get<CardsSelectorMenu>();
        states = GameStatesManager::Instance();
    }

    void WriteData(const WorldSetup& s) {
        std::filesystem::create_directories(assets / "data");
        Json traps = {{"Traps", Json::array()}};
        // The order of the kinds fixes the trap indices. The parentheses around the count and 100
        // make a vector of that many prices; braces would make one of two numbers.
        for (const Kind& k : s.kinds)
            traps["Traps"].push_back({{"Name", k.name},
                                      {"TrapSprite", "icon_" + k.name},
                                      {"TrapSpriteBG", "circle"},
                                      {"FullyUpgradedSprite", "card_gold"},
                                      {"UnlockLevel", k.unlockLevel},
                                      {"StarsPrices", std::vector<int>(static_cast<size_t>(k.stars), 100)}});
        std::ofstream(assets / "data" / "traps.json") << traps.dump();
        // One row covers levels 1 to 100, so the post count holds for any level a test sets in
        // that range.
        std::ofstream(assets / "data" / "posts.json")
            << Json({{"Data", {{{"PostCount", s.postCount}, {"MinLevel", 1}, {"MaxLevel", 100}}}}}).dump();
        // Curves and spawn upgrades at their defaults: no size or speed change, the default enemy step.
        std::ofstream(assets / "data" / "flat.json") << "{}";
        std::ofstream(assets / "data" / "spawn_upgrades.json") << "{}";
        std::ofstream(assets / "data" / "levels.json")
            << R"({"Data": [{"EnemyTotal": 10, "KillsToUpgrades": [5]}]})";
    }

    // The stage machine's way into an offer: a tapped post at level start, a cleared wave later.
    void OpenOffer() {
        states->CallTrapTypeSelectionStart();
        t.Frames(1);
    }
    // Reports the cleared wave before the offer opens, because a pick made after a cleared wave
    // leads elsewhere than one made after a post tap.
    void ClearWave() {
        states->CallEnemiesWaveCleared();
        OpenOffer();
    }
    // Calls the card directly and not through its button, so it works before the cards accept
    // presses and even for a card the offer does not show. The 40 frames, about 0.67 s, outlast
    // the hiding of the panel.
    void Pick(ICard* card) {
        card->OnCardClicked();
        t.Frames(40); // the panel hides
    }

    std::vector<std::string> ShownNames() const {
        std::vector<std::string> names;
        for (ICard* c : selector->ShownCards())
            names.push_back(c->CardName());
        return names;
    }
    // The comparison yields a bool, which adds 1 for each shown card of the asked type and 0 for
    // the rest.
    template <class T> int CountShown() const {
        int n = 0;
        for (ICard* c : selector->ShownCards())
            n += dynamic_cast<T*>(c) != nullptr;
        return n;
    }
    // Gives null when the current offer does not hold the card.
    ICard* Shown(const std::string& name) const {
        for (ICard* c : selector->ShownCards())
            if (c->CardName() == name) return c;
        return nullptr;
    }
    // Searches every card of the selector, shown or not, and needs both the type and the name to
    // match. Null when there is none.
    template <class T> T* Card(const std::string& name) const {
        for (ICard* c : selector->Cards())
            if (auto* card = dynamic_cast<T*>(c); card && card->CardName() == name) return card;
        return nullptr;
    }
    // Counts from 1, like the object names.
    TrapPost* Post(int n) { return t.scene().FindObject("Post" + std::to_string(n))->Get<TrapPost>(); }
    std::vector<Json> Events(const std::string& name) {
        std::vector<Json> out;
        for (const Json& e : t.engine.Events().Recorded())
            if (e["event"] == name) out.push_back(e);
        return out;
    }
    // Presses and releases the pointer over a widget, or (with a camera point) over the world.
    void Tap(glm::vec2 pixel) {
        // A tap takes two frames, one for the press and one for the release. Tests that count
        // frames have to allow for both.
        t.engine.Input().PressPointer(pixel);
        t.Frames(1);
        t.engine.Input().ReleasePointer(pixel);
        t.Frames(1);
    }
    // Goes through the pointer and the card's button, unlike Pick, so it also meets what blocks a
    // press: a closed offer, or something drawn over the card.
    void TapCard(ICard* card) {
        const auto* rect = card->CardComponent().Object().Get<UiRect>();
        Tap(UiSystem::Of(t.scene()).WidgetCenterPixels(*rect));
    }
    // Projects the post's position through the main camera, so the tap reaches it as a player's
    // would and can be caught by the canvas on the way.
    void TapPost(int n) {
        const glm::vec3 p = Camera::Main(t.scene())->WorldToScreenPoint(Post(n)->GetTransform().Position());
        Tap({p.x, p.y});
    }

    std::filesystem::path assets = test::MakeTempFolder("cards");
    test::TestEngine t;
    CardsSelectorMenu* selector = nullptr;
    GameStatesManager* states = nullptr;
};

// Reads the order from the scene and not from the selector's own list: it walks the children as
// siblings, skips inactive ones and matches each to its card by object address. An active child
// that is no card adds nothing.
std::vector<std::string> ActiveCardsInSiblingOrder(CardsWorld& w) {
    std::vector<std::string> names;
    SceneObject* cards = w.t.scene().FindObject("Canvas/Selector/Panel/Cards");
    for (Transform* c : cards->GetTransform().Children())
        if (c->Object().ActiveSelf())
            for (ICard* card : w.selector->Cards())
                if (&card->CardComponent().Object() == &c->Object()) names.push_back(card->CardName());
    return names;
}

TEST(CardOffer, FirstOfferHoldsDifferentUnlockedTrapCardsOnly) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        WorldSetup s;
        // Five kinds compete for three slots. The sixth unlocks at level 4 while the level is 1,
        // so it must not appear under any seed.
        s.kinds = {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"Locked", 4}};
        s.seed = seed;
        CardsWorld w(s);
        w.OpenOffer();
        const auto shown = w.ShownNames();
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_EQ(w.CountShown<TrapCard>(), 3);
        // A set drops repeats, so three names are left only if the three cards differ.
        EXPECT_EQ(std::set<std::string>(shown.begin(), shown.end()).size(), 3u);
        EXPECT_EQ(std::count(shown.begin(), shown.end(), "Locked"), 0);
        // The record and the screen agree on the order: the card picked last stands first.
        EXPECT_EQ(ActiveCardsInSiblingOrder(w), shown);
        const auto offers = w.Events("card_offer");
        ASSERT_EQ(offers.size(), 1u);
        EXPECT_EQ(offers[0]["cards"].get<std::vector<std::string>>(), shown);
    }
}

TEST(CardOffer, LastSlotTakesAnUnusedTrapCardWhileAPostIsFree) {
    // Checks the test itself: across the 40 seeds at least one offer must show the trap card in
    // first place, where the card picked last stands.
    bool sawForcedCard = false;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        WorldSetup s;
        // At level 1 only A and B are unlocked, so the first offer holds just these two. After one
        // is used, a single trap card competes with the four upgrades.
        s.kinds = {{"A"}, {"B"}, {"Later", 9}};
        s.seed = seed;
        CardsWorld w(s);
        w.OpenOffer();
        // Pick one trap kind at level start; one unlocked kind is left against four upgrades.
        ICard* first = w.Shown("A") ? w.Shown("A") : w.Shown("B");
        const std::string left = first->CardName() == "A" ? "B" : "A";
        w.Pick(first);
        w.ClearWave();
        const auto shown = w.ShownNames();
        ASSERT_EQ(shown.size(), 3u) << "seed " << seed;
        // Three cards drawn evenly from five would miss this one in 4 of 10 offers, so finding it
        // under each of 40 seeds shows that its place is not left to chance.
        EXPECT_EQ(std::count(shown.begin(), shown.end(), left), 1) << "seed " << seed;
        EXPECT_EQ(std::count(shown.begin(), shown.end(), first->CardName()), 0) << "seed " << seed;
        // The rule fills one slot and no more: the other two go to upgrades.
        EXPECT_EQ(w.CountShown<UpgradeCard>(), 2);
        // When the first two draws were upgrades, the forced trap card is shown first.
        if (shown[0] == left) sawForcedCard = true;
    }
    EXPECT_TRUE(sawForcedCard);
}

TEST(CardOffer, NoTrapCardOnceEveryUsablePostCarriesATrap) {
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        WorldSetup s;
        // The scene still has three posts, but the table allows one. Two kinds also remain unused
        // after the first pick, so neither free posts nor kinds may bring a trap card back.
        s.postCount = 1;
        s.seed = seed;
        CardsWorld w(s);
        w.OpenOffer();
        w.Pick(w.selector->ShownCards().front());
        // The offer was not opened by tapping a post, so the test puts the picked trap on post 1
        // itself.
        w.Post(1)->EnableTrap(w.selector->SelectedTrapIndex(), false);
        w.ClearWave();
        EXPECT_EQ(w.CountShown<TrapCard>(), 0) << "seed " << seed;
        EXPECT_EQ(w.CountShown<UpgradeCard>(), 3) << "seed " << seed;
    }
}

TEST(CardOffer, TrapCardsStopOnceThePostsTheSceneHasAreTakenWhateverTheRowAllows) {
    // A row may allow more posts than the scene drawn for the level has.
    struct Case {
        int postCount;
        int posts;
    };
    // The usable posts are the smaller of the two numbers. Row 5 with 3 posts gives 3, where the
    // scene is the limit; row 2 with 3 posts gives 2, where the table is.
    for (const Case c : {Case{5, 3}, Case{4, 3}, Case{3, 3}, Case{2, 3}}) {
        SCOPED_TRACE(::testing::Message() << "row " << c.postCount << ", posts " << c.posts);
        WorldSetup s;
        // Six kinds for at most three posts: unused kinds are left at the end, so the missing trap
        // cards can only come from the taken posts.
        s.kinds = {{"A"}, {"B"}, {"C"}, {"D"}, {"E"}, {"F"}};
        s.postCount = c.postCount;
        s.posts = c.posts;
        CardsWorld w(s);
        const int usable = std::min(c.postCount, c.posts);
        for (int p = 1; p <= usable; ++p) {
            // The first offer opens from the level start, and each later one follows a cleared
            // wave.
            if (p == 1)
                w.OpenOffer();
            else
                w.ClearWave();
            // Stops the test before the pick below, which needs a card to call.
            ASSERT_GE(w.CountShown<TrapCard>(), 1) << "post " << p << " is free";
            ICard* trap = nullptr;
            for (ICard* card : w.selector->ShownCards())
                if (dynamic_cast<TrapCard*>(card)) trap = card;
            w.Pick(trap);
            w.Post(p)->EnableTrap(w.selector->SelectedTrapIndex(), false);
        }
        w.ClearWave();
        EXPECT_EQ(w.CountShown<TrapCard>(), 0);
        EXPECT_EQ(w.CountShown<UpgradeCard>(), 3);
    }
}

TEST(CardOffer, AFirstOfferWithEveryPostAlreadyTakenHoldsUpgrades) {
    // Every post was filled before the first offer (the hook that sets every kind does so): a
    // first offer of trap cards only would be empty and the level would wait for ever.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        WorldSetup s;
        s.seed = seed;
        CardsWorld w(s);
        // Posts 1 to 3 take kinds 0 to 2, which uses up the kinds and the posts before any card
        // was shown.
        for (int p = 1; p <= s.posts; ++p)
            w.Post(p)->EnableTrap(p - 1, false);
        w.ClearWave();
        EXPECT_EQ(w.CountShown<TrapCard>(), 0) << "seed " << seed;
        EXPECT_EQ(w.CountShown<UpgradeCard>(), 3) << "seed " << seed;
        // Reading the front of an empty list is undefined, so the test ends here if nothing was
        // offered.
        ASSERT_FALSE(w.selector->ShownCards().empty());
        w.Pick(w.selector->ShownCards().front());
        // An upgrade needs no post, so the wave starts straight from the pick.
        EXPECT_EQ(w.states->Stage(), LevelStages::EnemiesWave) << "seed " << seed;
    }
}

TEST(CardOffer, UsedTrapKindsAreNeverOfferedAgainAndSmallOffersShowWhatIsLeft) {
    WorldSetup s;
    s.kinds = {{"A"}, {"B"}};
    // Five slots exceed the candidates of the first and the last offer and exactly fit the middle
    // one: 2 trap cards, then 1 trap card and 4 upgrades, then 4 upgrades.
    s.poolSize = 5;
    CardsWorld w(s);
    w.OpenOffer();
    EXPECT_EQ(w.ShownNames().size(), 2u); // fewer candidates than slots: the rest stay empty
    w.Pick(w.Shown("A"));
    w.ClearWave();
    ASSERT_EQ(w.ShownNames().size(), 5u); // B and the four upgrades
    EXPECT_EQ(w.CountShown<TrapCard>(), 1);
    w.Pick(w.Shown("B"));
    w.ClearWave();
    // Both kinds are used although two posts are still free. The fifth slot stays empty and no
    // used kind comes back to fill it.
    EXPECT_EQ(w.ShownNames().size(), 4u);
    EXPECT_EQ(w.CountShown<TrapCard>(), 0);
}

TEST(CardOffer, HiddenPanelLeavesEveryCardOffAndInert) {
    CardsWorld w;
    w.OpenOffer();
    // Taken as a copy, because the selector's own list is empty once the panel has hidden, and the
    // buttons of these cards are checked after that.
    std::vector<ICard*> shown = w.selector->ShownCards();
    w.Pick(shown[1]);
    EXPECT_TRUE(w.selector->ShownCards().empty());
    EXPECT_FALSE(w.t.scene().FindObject("Canvas/Selector/Panel")->ActiveSelf());
    for (ICard* card : w.selector->Cards())
        EXPECT_FALSE(card->CardComponent().Object().ActiveSelf()) << card->CardName();
    // Being inactive is not enough: the button itself must be off, so that the card is not ready
    // for a press the moment a later offer shows it.
    for (ICard* card : shown)
        EXPECT_FALSE(card->CardComponent().Object().Get<CustomButton>()->IsEnabled) << card->CardName();
    EXPECT_EQ(w.Events("card_picked").back()["card"], shown[1]->CardName());
}

TEST(CardPick, TrapPickedAfterThePostIsPlacedThereAndAfterAClearedWaveWaitsForAPost) {
    WorldSetup s;
    s.kinds = {{"A"}, {"B"}};
    CardsWorld w(s);
    ASSERT_EQ(w.states->Stage(), LevelStages::TrapPostSelection);
    w.TapPost(1);
    ASSERT_EQ(w.states->Stage(), LevelStages::TrapTypeSelection);
    // 30 frames are 0.5 s, past the 0.4 s the panel takes to appear. A tap before that would pick
    // nothing.
    w.t.Frames(30); // the panel has appeared
    ICard* card = w.selector->ShownCards().front();
    w.TapCard(card); // through the card's button
    EXPECT_EQ(w.states->Stage(), LevelStages::EnemiesWave);
    // The post tapped before the offer is remembered and receives the trap, without a second tap.
    ASSERT_NE(w.Post(1)->EnabledTrap(), nullptr);
    EXPECT_EQ(w.Post(1)->EnabledTrap()->TrapIndex(), dynamic_cast<TrapCard*>(card)->TrapIndex());

    w.t.Frames(30);
    w.ClearWave();
    w.t.Frames(30);
    // One kind is unused and two posts are free, so this offer must hold a trap card.
    TrapCard* second = nullptr;
    for (ICard* c : w.selector->ShownCards())
        if (auto* trap = dynamic_cast<TrapCard*>(c)) second = trap;
    ASSERT_NE(second, nullptr);
    w.TapCard(second);
    // No post was tapped before this offer, so the trap has to wait. The next tap on a post places
    // it, and only then does the wave start.
    EXPECT_EQ(w.states->Stage(), LevelStages::TrapPostSelection);
    EXPECT_EQ(w.Post(2)->EnabledTrap(), nullptr);
    w.t.Frames(30);
    w.TapPost(2);
    EXPECT_EQ(w.states->Stage(), LevelStages::EnemiesWave);
    ASSERT_NE(w.Post(2)->EnabledTrap(), nullptr);
    EXPECT_EQ(w.Post(2)->EnabledTrap()->TrapIndex(), second->TrapIndex());
}

// The panel fades out over 0.45 s after a pick; while it does, its shade must not take the post tap
// the pick asks for.
TEST(CardPick, APostTappedWhileThePanelFadesOutTakesTheTrap) {
    WorldSetup s;
    s.kinds = {{"A"}, {"B"}};
    CardsWorld w(s);
    w.TapPost(1);
    w.t.Frames(30);
    w.TapCard(w.selector->ShownCards().front());
    w.t.Frames(30);
    w.ClearWave();
    w.t.Frames(30);
    TrapCard* second = nullptr;
    for (ICard* c : w.selector->ShownCards())
        if (auto* trap = dynamic_cast<TrapCard*>(c)) second = trap;
    ASSERT_NE(second, nullptr);
    w.TapCard(second);
    // Without this the test would prove nothing: with the panel already gone, its shade could not
    // take the tap. Hence no extra frames run between the two taps.
    ASSERT_TRUE(w.t.scene().FindObject("Canvas/Selector/Panel")->ActiveInHierarchy()); // still fading
    w.TapPost(2);
    ASSERT_NE(w.Post(2)->EnabledTrap(), nullptr);
    EXPECT_EQ(w.states->Stage(), LevelStages::EnemiesWave);
}

// A tap meant for the ground as a wave ends must not pick a card nobody saw: the cards take
// presses once the panel has appeared, and never sooner than 0.4 s after the offer opened.
TEST(CardPick, CardsTakePressesOnlyOnceThePanelHasAppearedAndNotBeforeTheGuard) {
    // One press at a given frame, with the time the panel takes to appear and whether the press
    // should pick.
    struct Case {
        float panelAppear;
        int pressFrame; // frames after the offer opened
        bool picks;
    };
    // Both limits must have passed. The guard of 0.4 s is 24 frames: with a 0.1 s panel, frame 22
    // is too early and frame 24 picks. A 0.7 s panel needs 42 frames, so frame 40 still fails
    // although the guard is long over, and frame 46 picks.
    for (const Case c : {Case{0.1f, 2, false}, Case{0.1f, 22, false}, Case{0.1f, 24, true},
                         Case{0.7f, 30, false}, Case{0.7f, 40, false}, Case{0.7f, 46, true}}) {
        WorldSetup s;
        s.panelAppear = c.panelAppear;
        CardsWorld w(s);
        w.TapPost(1); // the offer opens in this tap's press frame; its release is the next one
        // The tap on the post already used two frames, which are taken off here. A press at frame
        // 2 therefore follows with no wait at all.
        w.t.Frames(c.pressFrame - 2);
        w.TapCard(w.selector->ShownCards().front());
        EXPECT_EQ(w.Events("card_picked").size(), c.picks ? 1u : 0u)
            << "panel " << c.panelAppear << " s, press " << c.pressFrame << " frames after the offer";
        // A refused press must leave the offer open, not just go unrecorded.
        EXPECT_EQ(w.states->Stage(), c.picks ? LevelStages::EnemiesWave : LevelStages::TrapTypeSelection);
    }
}

TEST(CardPick, AFingerDownBeforeTheCardsOpenPicksNothingWhenItLifts) {
    CardsWorld w;
    w.TapPost(1);
    ICard* card = w.selector->ShownCards().front();
    const glm::vec2 at =
        UiSystem::Of(w.t.scene()).WidgetCenterPixels(*card->CardComponent().Object().Get<UiRect>());
    w.t.engine.Input().PressPointer(at);
    w.t.Frames(40); // held while the panel appears and the cards open
    // The cards have to be open when the finger lifts. Otherwise the closed offer, and not the
    // early press, would explain why nothing was picked.
    ASSERT_TRUE(w.selector->PicksOpen());
    w.t.engine.Input().ReleasePointer(at);
    w.t.Frames(1);
    EXPECT_TRUE(w.Events("card_picked").empty());
    w.TapCard(card); // a fresh tap does pick
    EXPECT_EQ(w.Events("card_picked").size(), 1u);
}

TEST(CardPick, AnUpgradeCardCountsItsPicksAndShowsTheNextLevel) {
    struct Case {
        const char* type;
    };
    // Speed acts on the traps and EnemyCount on the spawning, so the pair covers both places an
    // upgrade can go to.
    for (const Case c : {Case{"Speed"}, Case{"EnemyCount"}}) {
        CardsWorld w;
        UpgradeCard* card = w.Card<UpgradeCard>(c.type);
        EXPECT_EQ(card->LevelText(), "LEVEL 1");
        const int enemiesBefore = w.t.scene().FindFirst<SpawnersManager>()->TotalEnemiesCount();
        w.OpenOffer();
        // The first offer holds trap cards, so this uses it up and leaves the upgrade counts
        // untouched.
        w.Pick(w.selector->ShownCards().front());
        std::vector<int> applied;
        for (int pick = 0; pick < 2; ++pick) {
            w.ClearWave();
            w.Pick(card); // picked directly: whether this draw offered it does not change its count
            applied.push_back(w.selector->SelectedUpgradeLevel());
            EXPECT_EQ(w.states->Stage(), LevelStages::EnemiesWave) << c.type;
        }
        // The level handed on is the number of picks so far, while the card's text is one ahead:
        // after two picks the level applied is 2 and the card reads LEVEL 3.
        EXPECT_EQ(applied, (std::vector<int>{1, 2})) << c.type;
        EXPECT_EQ(card->LevelText(), "LEVEL 3") << c.type;
        const int enemiesAfter = w.t.scene().FindFirst<SpawnersManager>()->TotalEnemiesCount();
        if (std::string(c.type) == "EnemyCount") {
            EXPECT_GT(enemiesAfter, enemiesBefore);
        } else {
            // A speed pick must leave the number of enemies alone and is recorded as an upgrade
            // event with its type and level.
            EXPECT_EQ(enemiesAfter, enemiesBefore);
            const auto upgrades = w.Events("upgrade");
            ASSERT_EQ(upgrades.size(), 2u);
            EXPECT_EQ(upgrades[1]["type"], "Speed");
            EXPECT_EQ(upgrades[1]["level"], 2);
        }
    }
}

TEST(ShopLevels, TheShopLevelFillsStarsAndAllStarsGiveTheFullyUpgradedCard) {
    struct Case {
        int shopLevel;
        ShopCardState state;
        int fullStars;
    };
    for (const Case c : {Case{0, ShopCardState::Unlocked, 0}, Case{2, ShopCardState::Unlocked, 2},
                         Case{3, ShopCardState::FullyUpgraded, 3}}) {
        CardsWorld w;
        // One shop level per trap index; the first belongs to Bat.
        w.selector->InitUpgrades({c.shopLevel, 0, 0});
        TrapCard* card = w.Card<TrapCard>("Bat");
        SceneObject& o = card->Object();
        EXPECT_EQ(card->State(), c.state) << c.shopLevel;
        ASSERT_EQ(card->Stars().size(), 3u);
        // Adds up the stars whose Full child is switched on. With three prices, level 2 gives two
        // full stars and level 3 gives three, which is the fully upgraded state.
        int full = 0;
        for (const Ref<Icon>& star : card->Stars())
            full += star->Object().Find("Full")->ActiveSelf();
        EXPECT_EQ(full, c.fullStars) << c.shopLevel;
        const bool upgraded = c.state == ShopCardState::FullyUpgraded;
        EXPECT_EQ(o.Get<Image>()->Sprite(), upgraded ? "card_gold" : "panel_rounded");
        EXPECT_EQ(o.Find("NameBG")->Get<Image>()->Sprite(), upgraded ? "plate_orange" : "panel_rounded");
        // The golden card drops the plate behind the icon, while the icon itself shows in both
        // states.
        EXPECT_EQ(o.Find("IconBG")->ActiveSelf(), !upgraded);
        EXPECT_TRUE(o.Find("Icon")->ActiveSelf());
        EXPECT_EQ(o.Find("Icon")->Get<Image>()->Sprite(), "icon_Bat");
        EXPECT_EQ(o.Find("NameBG/Name")->Get<Text>()->GetText(), "Bat");

        // The trap placed from a fully upgraded card takes its fully upgraded form.
        w.TapPost(1);
        w.t.Frames(30);
        // Three kinds for three slots: the first offer holds every trap card, so this one is on
        // show.
        w.Pick(card);
        ASSERT_NE(w.Post(1)->EnabledTrap(), nullptr);
        EXPECT_EQ(w.Post(1)->EnabledTrap()->IsFullyUpgraded(), upgraded);
    }
}

TEST(TestUpgrades, ALevelRunOnItsOwnAppliesTheTesterAfterOneFrameWithoutAWave) {
    WorldSetup s;
    // The level-up is applied once, as level 2, and not as two separate picks. That is why a
    // single event is expected.
    s.sizeTest = 2;
    CardsWorld w(s);
    const auto upgrades = w.Events("upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]["type"], "Size");
    EXPECT_EQ(upgrades[0]["level"], 2);
    // The stage has not moved: applying test upgrades must not start a wave as a picked upgrade
    // does.
    EXPECT_EQ(w.states->Stage(), LevelStages::TrapPostSelection);
    // The card counts the tester's level like picks and shows the one after it. The other types
    // stay at their first level.
    EXPECT_EQ(w.Card<UpgradeCard>("Size")->LevelText(), "LEVEL 3");
    EXPECT_EQ(w.Card<UpgradeCard>("Speed")->LevelText(), "LEVEL 1");
}

TEST(PanelFade, AlphaRisesOverTheEndOfTheAppearAndFallsAfterHalfOfItOnRealTime) {
    CardsWorld w; // appear duration 0.4 s, delay ratio 0.5
    // Half of the 0.4 s appearance is waiting and the other half is the rise.
    EXPECT_FLOAT_EQ(w.selector->AlphaDelay(), 0.2f);
    EXPECT_FLOAT_EQ(w.selector->AlphaDuration(), 0.2f);
    auto* group = w.t.scene().FindObject("Canvas/Selector/Panel")->Get<GroupOpacity>();
    EXPECT_EQ(group->Alpha(), 0.0f);      // a hidden panel starts transparent
    w.t.engine.Time().SetTimeScale(0.0f); // the game is frozen between waves
    w.OpenOffer();
    // OpenOffer already stepped one frame, so this makes 11 frames, still inside the 0.2 s delay.
    w.t.Frames(10); // 0.18 s
    EXPECT_EQ(group->Alpha(), 0.0f);
    // At 17 frames the linear rise stands at about (0.283 - 0.2) / 0.2 = 0.42. The wide bounds
    // below allow for a frame more or less.
    w.t.Frames(6); // 0.28 s
    EXPECT_GT(group->Alpha(), 0.2f);
    EXPECT_LT(group->Alpha(), 0.8f);
    w.t.Frames(12); // past 0.4 s
    EXPECT_EQ(group->Alpha(), 1.0f);
    // Clicked directly, because Pick would run 40 frames and skip past the fade this test watches.
    w.selector->ShownCards().front()->OnCardClicked();
    // 10 frames are about 0.17 s, so the panel is still fully opaque in the delay before the fall.
    // 20 more bring it to 0.5 s, after the fade has ended.
    w.t.Frames(10);
    EXPECT_EQ(group->Alpha(), 1.0f);
    w.t.Frames(20);
    EXPECT_EQ(group->Alpha(), 0.0f);
}

TEST(CardPanelCheck, APanelThatCouldNeverMakeAnOfferIsSwitchedOffWithItsReason) {
    // The setup that breaks the panel and the part of the message that has to name the reason.
    struct Case {
        const char* what;
        WorldSetup setup;
        const char* message;
    };
    WorldSetup noUpgrades;
    noUpgrades.upgradeCards = false;
    WorldSetup noSlots;
    noSlots.poolSize = 0;
    const Case cases[] = {
        {"no upgrade card", noUpgrades, "has no UpgradeCard"},
        {"pool size 0", noSlots, "_cardsPoolSize is 0"},
    };
    for (const Case& c : cases) {
        // The capture starts before the world is built, because the panel is checked while the
        // world is being set up.
        testing::internal::CaptureStderr();
        CardsWorld w(c.setup);
        const std::string log = testing::internal::GetCapturedStderr();
        // The message must name the object as well as the reason, so that the panel can be found
        // in the scene.
        EXPECT_NE(log.find("Canvas/Selector"), std::string::npos) << c.what << ": " << log;
        EXPECT_NE(log.find(c.message), std::string::npos) << c.what << ": " << log;
        EXPECT_FALSE(w.selector->Enabled()) << c.what;
        // The stage machine still announces the offer; the disabled selector must not answer it
        // with cards.
        w.OpenOffer();
        EXPECT_TRUE(w.Events("card_offer").empty()) << c.what;
    }
}

} // namespace
} // namespace tl
