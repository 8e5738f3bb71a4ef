// Star points: which star drains, when defeat is declared, gauge timing, first-wave display.

#include "core/GameStatesManager.h"
#include "core/RegisterCoreTypes.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RegisterUiTypes.h"
#include "screens/FinishMenu.h"
#include "screens/RegisterScreensTypes.h"
#include "screens/ShredderStars.h"
#include "support/FinishMenuParts.h"
#include "support/TestEngine.h"
#include "ui/RegisterGameUiTypes.h"
#include "ui/RegisterWidgetTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace tl {
namespace {

// Builds a small level in a temporary folder and checks how escaping enemies empty three star
// gauges until the level is lost. The world writes a level table that gives the three stars the
// same points, loads a Level object and a Stars object, and keeps pointers to the menu, the gauges
// and the stage machine. The tests send damage through the menu, raise wave starts on the stage
// machine, step frames by hand and read back points, text and fill. The level table test needs no
// scene and loads faulty tables straight through an asset cache.
struct StarsWorld {
    explicit StarsWorld(int points = 2) {
        RegisterUiTypes();
        RegisterCoreTypes();
        RegisterGameUiTypes();
        RegisterWidgetTypes();
        RegisterScreensTypes();
        std::filesystem::create_directories(assets / "data");
        // The unnamed stream closes at the end of the statement, so the table is complete on disk
        // before the scene loads. With points = 2 the level survives 5 escapes and the sixth takes
        // the last point.
        std::ofstream(assets / "data" / "levels.json")
            << R"({"Data": [{"EnemyTotal": 10, "KillsToUpgrades": [3],
            "Star1": )"
            << points << R"(, "Star2": )" << points << R"(, "Star3": )" << points << "}]}";
        test::CopyTrapCatalogue(assets);
        auto error = SceneLoader(t.scene(), t.engine.Assets())
                         .LoadSceneJson(Json::parse(R"({"objects": [
            {"name": "Level", "components": [{"type": "GameStatesManager"}, )" +
                                                    test::FinishMenuComponent() + R"(]}, )" +
                                                    test::FinishMenuPartsObject() + R"(,
            {"name": "Stars", "active": false, "components": [
               {"type": "ScaleController", "_appearingDuration": 0.1, "_disappearingDuration": 0.1},
               {"type": "UIElement", "_appearers": [{"ref": "Stars"}]},
               {"type": "ShredderStars", "Star1": {"ref": "Stars/S1"}, "Star2": {"ref": "Stars/S2"},
                "Star3": {"ref": "Stars/S3"}, "_shredderStarsAppearer": {"ref": "Stars"},
                "_pointsText": {"ref": "Stars/Hearts"}}],
             "children": [
               {"name": "Hearts", "components": [{"type": "Text"}]},
               {"name": "S1", "components": [{"type": "Image"}, {"type": "FinishStar", "_fullStar": {"ref": "Stars/S1"}}]},
               {"name": "S2", "components": [{"type": "Image"}, {"type": "FinishStar", "_fullStar": {"ref": "Stars/S2"}}]},
               {"name": "S3", "components": [{"type": "Image"}, {"type": "FinishStar", "_fullStar": {"ref": "Stars/S3"}}]}]}
        ]})"),
                                        "stars.json");
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        menu = t.scene().FindObject("Level")->Get<FinishMenu>();
        // Stars is authored inactive, so this lookup has to reach inactive objects too.
        stars = t.scene().FindObject("Stars")->Get<ShredderStars>();
        states = GameStatesManager::Instance();
    }
    // Declared before t: members are built in declaration order, and t takes this path in its
    // initialiser.
    std::filesystem::path assets = test::MakeTempFolder("stars");
    test::TestEngine t{assets};
    FinishMenu* menu = nullptr;
    ShredderStars* stars = nullptr;
    GameStatesManager* states = nullptr;
};

TEST(StarPoints, EscapesDrainTheStarsInOrderAndTheLastPointLoses) {
    StarsWorld w(2);
    // Each row is stars 1, 2 and 3 after one more escape. Star 1 must stand at 0 before star 2
    // loses a point, as in {0, 2, 2} then {0, 1, 2}. Five rows use 5 of the 6 points.
    const int expected[][3] = {{1, 2, 2}, {0, 2, 2}, {0, 1, 2}, {0, 0, 2}, {0, 0, 1}};
    for (auto& e : expected) {
        w.menu->DealDamage();
        EXPECT_EQ(w.stars->Star1HP, e[0]);
        EXPECT_EQ(w.stars->Star2HP, e[1]);
        EXPECT_EQ(w.stars->Star3HP, e[2]);
        EXPECT_TRUE(w.menu->HasHP());
        EXPECT_NE(w.states->Stage(), LevelStages::Endgame);
    }
    int defeats = 0;
    // Added after the five escapes the level survives, so the count belongs to the last one alone.
    w.states->Defeat.Add(nullptr, [&] { ++defeats; });
    w.menu->DealDamage();
    EXPECT_FALSE(w.menu->HasHP());
    // No frame runs between the hit and these checks: the defeat has to take effect inside
    // DealDamage.
    EXPECT_EQ(w.states->Stage(), LevelStages::Endgame);
    EXPECT_EQ(defeats, 1);
}

TEST(StarPoints, TheHeartsCountThePointsLeftAfterEveryEscape) {
    StarsWorld w(2);
    w.states->CallEnemiesWaveStart(); // the gauges and hearts show from the first wave
    w.t.Frames(1);
    const Text* hearts = w.t.scene().FindObject("Stars/Hearts")->Get<Text>();
    EXPECT_EQ(hearts->GetText(), ShredderStars::Hearts(6));
    // Stops at 1, because the sixth escape would end the level. The frame after each hit gives the
    // text time to follow.
    for (int left = 5; left >= 1; --left) {
        w.menu->DealDamage();
        w.t.Frames(1);
        EXPECT_EQ(hearts->GetText(), ShredderStars::Hearts(left));
    }
    // One heart each, so a player counts them; a very long row ends in the number instead.
    EXPECT_EQ(ShredderStars::Hearts(3), "\xE2\x99\xA5\xE2\x99\xA5\xE2\x99\xA5");
    EXPECT_EQ(ShredderStars::Hearts(0), "");
    // A heart is three bytes in UTF-8, so a plain row of 25 would end in heart bytes and not in
    // the three characters compared here.
    EXPECT_EQ(ShredderStars::Hearts(25).substr(ShredderStars::Hearts(25).size() - 3), " 25");
}

TEST(StarPoints, AGaugeOfFourPointsDrainsAPointInFiveEighthsOfASecondOfRealTime) {
    // With four points one escape is worth 25 % of the gauge, so the fill has to stop at 0.75.
    StarsWorld w(4);
    w.states->CallEnemiesWaveStart();
    w.t.Frames(10);
    w.t.engine.Time().SetTimeScale(0.0f); // gauges run on real time
    w.menu->DealDamage();
    FinishStar* s1 = w.stars->Star1();
    // 0.025 s per percent x 25 % = 0.625 s = 37.5 frames of 1/60 s; the first step is taken at once.
    w.t.Frames(36);
    // Now 37 steps are done: 37/60 s takes off about 24.7 %, which leaves a fill near 0.753. The
    // 38th brings it to about 0.747.
    EXPECT_GT(s1->Fill(), 0.75f);
    w.t.Frames(1); // the 38th step passes the target slightly (steps are not clamped)
    EXPECT_LT(s1->Fill(), 0.75f);
    w.t.Frames(1);
    EXPECT_FLOAT_EQ(s1->Fill(), 0.75f);
}

TEST(StarPoints, GaugesAppearAtTheFirstWaveOnly) {
    StarsWorld w;
    SceneObject& gauges = w.stars->Object();
    EXPECT_FALSE(gauges.ActiveSelf());
    w.states->CallEnemiesWaveStart();
    w.t.Frames(10);
    EXPECT_TRUE(gauges.ActiveSelf());
    // Switched off by hand, so that a second wave start that showed the gauges again would be
    // seen.
    gauges.SetActive(false);
    w.states->CallEnemiesWaveStart();
    w.t.Frames(10);
    EXPECT_FALSE(gauges.ActiveSelf());
}

TEST(LevelTable, RejectsZeroQuotasAndWorthlessStarsWhenItLoads) {
    struct Case {
        const char* table;
        const char* path;
    };
    // Each table holds one fault, and the path counts from zero: /Data/0/KillsToUpgrades/1 is the
    // second quota of the first row. In the second table the first row is valid, so the path must
    // name row 1.
    const Case cases[] = {
        {R"({"Data": [{"EnemyTotal": 5, "KillsToUpgrades": [3, 0]}]})", "/Data/0/KillsToUpgrades/1"},
        {R"({"Data": [{"EnemyTotal": 5, "KillsToUpgrades": [3]}, {"EnemyTotal": 5, "KillsToUpgrades": [2], "Star2": 0}]})",
         "/Data/1/Star2"},
        {R"({"Data": [{"EnemyTotal": 5, "KillsToUpgrades": []}]})", "/Data/0/KillsToUpgrades"},
        {R"({"Data": []})", "/Data"},
    };
    for (const Case& c : cases) {
        auto dir = test::MakeTempFolder("table");
        std::filesystem::create_directories(dir / "data");
        std::ofstream(dir / "data" / "levels.json") << c.table;
        AssetCache cache(dir);
        LoadContext ctx("scene.json", nullptr, &cache);
        EXPECT_EQ(cache.Load<LevelDataPreset>("data/levels.json", ctx), nullptr);
        ASSERT_TRUE(ctx.Error());
        // The context was opened for scene.json, but the error must name the table that holds the
        // fault.
        EXPECT_EQ(ctx.Error()->file, "data/levels.json");
        EXPECT_EQ(ctx.Error()->path, c.path) << ctx.Error()->Message();
        std::filesystem::remove_all(dir);
    }
}

} // namespace
} // namespace tl
