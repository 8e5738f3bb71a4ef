// The trap data records: upgrade curves, the post-count table, the catalogue's load-time checks
// (data that would leave an offer without trap cards is refused with a message naming it), the
// shipped data files, and the authoring helpers of TrapInfo.

#include "TrapsWorld.h"
#include "platform/scene/AssetCache.h"
#include "traps/MinMaxUpgradesPreset.h"
#include "traps/PostsCountPreset.h"
#include "traps/TrapsDataPreset.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <utility>

namespace tl {
namespace {

// A curve starts at 1 on level 0, moves by its step for each level and is then held within its
// minimum and maximum. Growing adds the steps and Shrinking subtracts them, so one record serves
// both directions.
TEST(UpgradeCurves, GrowAndShrinkFromOneAndStopAtTheirBounds) {
    const MinMaxUpgradesPreset speed{0.4f, 1.0f, 0.12f};
    const MinMaxUpgradesPreset size{1.0f, 1.5f, 0.1f};
    // Because 1 lies below this range, the starting value is lifted to 1.2 at once, for Growing
    // and Shrinking alike.
    const MinMaxUpgradesPreset offset{1.2f, 2.0f, 0.1f}; // a range without 1
    struct Case {
        const MinMaxUpgradesPreset& preset;
        int level;
        float growing, shrinking;
    };
    // For speed, level 2 shrinks to 1 - 2 x 0.12 = 0.76 and level 5 reaches the minimum, 0.4,
    // where level 100 stays. Growing cannot leave 1.0, which is already its maximum. For size,
    // level 9 would grow to 1.9 but stops at 1.5.
    const Case cases[] = {
        {speed, 0, 1.0f, 1.0f}, {speed, 2, 1.0f, 0.76f}, {speed, 5, 1.0f, 0.4f},  {speed, 100, 1.0f, 0.4f},
        {size, 2, 1.2f, 1.0f},  {size, 9, 1.5f, 1.0f},   {offset, 0, 1.2f, 1.2f}, // level 0 already moves it
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.preset.Growing(c.level), c.growing, 1e-5f) << c.level;
        EXPECT_NEAR(c.preset.Shrinking(c.level), c.shrinking, 1e-5f) << c.level;
    }
}

TEST(PostsCount, TheLastMatchingRangeWinsAndTheLastEntryIsTheFallback) {
    // Each row is a post count, its first level and the level at which it ends, which no longer
    // belongs to it: the first row covers levels 1 to 4.
    const PostsCountPreset table{{{2, 1, 5}, {3, 5, 10}, {4, 7, 9}}};
    struct Case {
        int level, posts;
    };
    // Level 5 has left the first row and gets 3. Level 8 lies in the second and third rows, and
    // the later one gives 4. Level 9 is past the third row, so the second gives 3. Levels 10 and 0
    // match no row and take the last entry's 4.
    for (const Case& c :
         {Case{1, 2}, Case{4, 2}, Case{5, 3}, Case{8, 4}, Case{9, 3}, Case{10, 4}, Case{0, 4}})
        EXPECT_EQ(table.ForLevel(c.level).PostCount, c.posts) << c.level;
}

// Reads `json` as record T the way an asset file is read; returns the error message or "".
template <class T> std::string LoadMessage(const std::string& json) {
    // The path given here is what error messages must quote. There is no asset cache behind this
    // context, so the JSON passed in should not refer to other assets.
    LoadContext ctx("data/test.json", nullptr, nullptr);
    T value;
    // The error is read only after a failed Read. Malformed JSON throws from parse instead of
    // returning a message, so a typo in a case cannot pass for a refusal.
    if (FieldIO<T>::Read(Json::parse(json), value, ctx)) return "";
    return ctx.Error()->Message();
}

TEST(CatalogueChecks, DataThatWouldEmptyAnOfferIsRefusedWhenItLoads) {
    struct Case {
        const char* what;
        std::string json;
        std::string mention; // part of the message
    };
    // Builds one valid entry apart from the unlock level under test, so that a case breaks a
    // single rule of the entry.
    auto trap = [](const char* name, int unlock) {
        return std::string(R"({"Name": ")") + name + R"(", "UnlockLevel": )" + std::to_string(unlock) +
               R"(, "StarsPrices": [10]})";
    };
    // The last three cases hold just one trap yet expect a message about its field: an entry's own
    // values are reported ahead of the catalogue's size.
    const Case bad[] = {
        {"no trap kind", R"({"Traps": []})", "at least two trap kinds"},
        {"one trap kind", R"({"Traps": [)" + trap("Bat", 1) + "]}",
         "at least two trap kinds in the catalogue (it has 1;"},
        {"nothing unlocked on level 1", R"({"Traps": [)" + trap("Saw", 2) + ", " + trap("Bat", 3) + "]}",
         "\"Saw\" unlocks on level 2"},
        {"out of unlock order",
         R"({"Traps": [)" + trap("Bat", 1) + ", " + trap("Saw", 4) + ", " + trap("Gun", 3) + "]}",
         "\"Gun\" unlocks on level 3, before \"Saw\""},
        {"unlock level out of range", R"({"Traps": [)" + trap("Bat", 0) + "]}", "unlock level from 1 to 100"},
        {"unnamed", R"({"Traps": [{"UnlockLevel": 1}]})", "trap name"},
        {"negative price", R"({"Traps": [{"Name": "Bat", "StarsPrices": [5, -1]}]})", "star price"},
    };
    for (const Case& c : bad) {
        // Data that loads gives an empty message, in which no mention can be found, so wrongly
        // accepted data fails here too.
        const std::string message = LoadMessage<TrapsDataPreset>(c.json);
        EXPECT_NE(message.find(c.mention), std::string::npos) << c.what << ": " << message;
        EXPECT_NE(message.find("data/test.json"), std::string::npos) << message;
    }
    // The counterpart: two kinds, the first unlocked on level 1 and the second later, are enough
    // to load. Without it, a loader that refused everything would pass.
    EXPECT_EQ(LoadMessage<TrapsDataPreset>(R"({"Traps": [)" + trap("Bat", 1) + ", " + trap("Gun", 3) + "]}"),
              "");
}

TEST(CatalogueChecks, PostCountsAndCurvesThatCannotWorkAreRefused) {
    EXPECT_NE(LoadMessage<PostsCountPreset>(R"({"Data": []})").find("at least one post count"),
              std::string::npos);
    // Errors inside a list carry the path to the field, with the row's index, so the author of the
    // data can find the entry.
    EXPECT_NE(LoadMessage<PostsCountPreset>(R"({"Data": [{"PostCount": 0, "MinLevel": 1, "MaxLevel": 5}]})")
                  .find("/Data/0/PostCount"),
              std::string::npos);
    EXPECT_NE(LoadMessage<MinMaxUpgradesPreset>(R"({"MinValue": 1.5, "MaxValue": 1, "StepPerLevel": 0.1})")
                  .find("MaxValue"),
              std::string::npos);
    // Huge multipliers once made an animation's time jump so far that its events never ended.
    const std::pair<const char*, const char*> curves[] = {
        {R"({"MinValue": 1, "MaxValue": 3e38, "StepPerLevel": 0.1})", "/MaxValue"},
        {R"({"MinValue": 1, "MaxValue": 2, "StepPerLevel": 3e38})", "/StepPerLevel"},
        {R"({"MinValue": 1, "MaxValue": 2, "StepPerLevel": -0.1})", "/StepPerLevel"},
    };
    // 3e38 still fits in a float, so a check for infinity alone would let it through; the fields
    // need an upper limit of their own.
    for (const auto& [curve, field] : curves)
        EXPECT_NE(LoadMessage<MinMaxUpgradesPreset>(curve).find(field), std::string::npos) << curve;
}

TEST(ShippedData, CatalogueCountsAndCurvesLoadAndDescribeTheTenKinds) {
    AssetCache assets(std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets");
    LoadContext ctx("test", nullptr, &assets);
    auto catalogue = assets.Load<TrapsDataPreset>("data/traps.json", ctx);
    // The streamed message is evaluated only when the assertion fails, so the error is not touched
    // after a successful load.
    ASSERT_TRUE(catalogue) << ctx.Error()->Message();
    // The order matters as much as the names: a kind is chosen elsewhere by its position here,
    // such as 5 for the glove and 9 for the superman, so inserting a name shifts those that
    // follow.
    EXPECT_EQ(catalogue->Names(),
              (std::vector<std::string>{"Baseball Bat", "Flamethrower", "Lazer Gun", "Bubble Gun", "Poo",
                                        "Glove", "Hammer", "Saw", "Tesla", "Superman"}));
    // Unlocks spread over the first twenty levels, in catalogue order.
    for (size_t i = 1; i < catalogue->Traps.size(); ++i)
        EXPECT_LE(catalogue->Traps[i - 1].UnlockLevel, catalogue->Traps[i].UnlockLevel) << i;
    // The loop above has shown the order to be ascending, so checking the last entry bounds them
    // all.
    EXPECT_LE(catalogue->Traps.back().UnlockLevel, 20);
    EXPECT_TRUE(catalogue->Traps[0].IsUnlocked(1));
    EXPECT_FALSE(catalogue->Traps[2].IsUnlocked(2));
    // The full upgrade level itself already counts as fully upgraded.
    EXPECT_TRUE(catalogue->Traps[2].IsFullyUpgraded(catalogue->Traps[2].FullUpgradeLevel()));
    ASSERT_TRUE(assets.Load<PostsCountPreset>("data/posts_count.json", ctx)) << ctx.Error()->Message();
    for (const char* curve :
         {"data/upgrades/size.json", "data/upgrades/speed_baseball_bat.json",
          "data/upgrades/speed_flamethrower.json", "data/upgrades/speed_lazer_gun.json",
          "data/upgrades/speed_bubble_gun.json", "data/upgrades/speed_poo.json",
          "data/upgrades/speed_glove.json", "data/upgrades/speed_hammer.json", "data/upgrades/speed_saw.json",
          "data/upgrades/speed_tesla.json", "data/upgrades/speed_superman.json"})
        EXPECT_TRUE(assets.Load<MinMaxUpgradesPreset>(curve, ctx)) << curve;
}

// A kind's own assets are named by its entry: a sound the bank lacks would leave its attacks silent,
// a missing curve its speed upgrades without effect.
TEST(ShippedData, EveryKindNamesItsModelItsAttackSoundAndItsSpeedCurve) {
    const std::filesystem::path root = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets";
    AssetCache assets(root);
    LoadContext ctx("test", nullptr, &assets);
    auto catalogue = assets.Load<TrapsDataPreset>("data/traps.json", ctx);
    ASSERT_TRUE(catalogue) << ctx.Error()->Message();
    std::set<std::string> bank;
    const Json sounds = Json::parse(std::ifstream(root / "data/sounds.json"));
    // A missing "Sounds" or "Name" key makes at() throw, so a changed file layout fails the test
    // instead of leaving the bank empty.
    for (const auto& sound : sounds.at("Sounds"))
        bank.insert(sound.at("Name").get<std::string>());
    for (const TrapData& kind : catalogue->Traps) {
        SCOPED_TRACE(kind.Name);
        // Model paths are relative to the assets folder. Asking for a regular file also rejects a
        // path that leads to a directory.
        EXPECT_TRUE(std::filesystem::is_regular_file(root / kind.Model)) << kind.Model;
        EXPECT_TRUE(bank.count(kind.Sound)) << kind.Sound;
        EXPECT_TRUE(kind.SpeedUpgradePreset);
    }
}

// Every post carries one model per catalogue entry, with matching indices, named after the entry.
TEST(ShippedData, ThePostCarriesOneModelOfEveryCatalogueKind) {
    test::TrapsWorld w;
    const TrapPost& post = w.Post("Post1");
    // The names come through the first model's own catalogue reference, so a post without models
    // must be caught before it is used.
    const Trap* trap = post.Traps().empty() ? nullptr : post.Traps()[0].Get();
    ASSERT_NE(trap, nullptr);
    const std::vector<std::string> names = trap->GetTrapsNames();
    // Fatal on purpose: the loop below indexes the post's models by catalogue position and would
    // run past the end if there were fewer.
    ASSERT_EQ(post.Traps().size(), names.size());
    for (size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(post.Traps()[i]->TrapIndex(), static_cast<int>(i));
}

TEST(TrapInfoAuthoring, ApplyChangesRenamesOnlyWhenAskedAndNamesNeedACatalogue) {
    // A model with its parts on its own object, then what each case sets.
    const auto model = [](const char* name, const char* fields) {
        // The appearer and both animators refer back to the model's own object, which carries the
        // ScaleController and the Animator they need.
        const std::string self = std::string(R"({"ref": "Kinds/)") + name + R"("})";
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "PooTrap", "_appearer": )" + self + R"(, "_animator": )" + self +
               R"(, "_animatorUpgraded": )" + self + fields +
               R"(}, {"type": "ScaleController"}, {"type": "Animator"}]})";
    };
    test::TrapsWorld w(
        1, R"(, {"name": "Kinds", "children": [)" +
               model("Renamed", R"(, "_trapsPreset": {"asset": "data/traps.json"}, "_nameKey": "Model")") +
               ", " +
               model("Kept", R"(, "_trapsPreset": {"asset": "data/traps.json"}, "_changeName": false)") +
               ", " + model("Bare", "") + "]}");
    // Both references are taken before ApplyChanges, since renaming alters the name used in the
    // lookup path.
    Trap& renamed = *w.Obj("Kinds/Renamed").Get<Trap>();
    Trap& kept = *w.Obj("Kinds/Kept").Get<Trap>();
    // Index 1 is "Flamethrower" in the catalogue; with the name key "Model" appended after a space
    // it gives "Flamethrower Model".
    renamed.ApplyChanges(1);
    // Switching off the renaming affects the name alone: the index is still set to 2.
    kept.ApplyChanges(2);
    EXPECT_EQ(renamed.Object().Name(), "Flamethrower Model");
    EXPECT_EQ(renamed.TrapIndex(), 1);
    EXPECT_EQ(kept.Object().Name(), "Kept");
    EXPECT_EQ(kept.TrapIndex(), 2);
    // Without a catalogue the list of names is empty, and asking for it does no harm.
    EXPECT_TRUE(w.Obj("Kinds/Bare").Get<Trap>()->GetTrapsNames().empty());
}

} // namespace
} // namespace tl
