// Placement through real frames: taps on posts in the stage machine's two orders (post first at
// level start, card first between waves), the post count, the tap layer, the posts' looks and
// animations, and the upgrades that reach the posts.

#include "TrapsWorld.h"
#include "enemies/EnemiesSpawner.h"
#include "platform/render/MeshRenderer.h"
#include "traps/PostPulsator.h"
#include "traps/kinds/BaseballBatTrap.h"
#include "traps/kinds/FlamethrowerTrap.h"
#include "traps/kinds/LazerGunTrap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

using test::TrapsWorld;

struct Placement : ::testing::Test, TrapsWorld {};
struct ThreePostLevel : ::testing::Test, TrapsWorld {
    ThreePostLevel() : TrapsWorld(3) {}
};

TEST_F(Placement, AtLevelStartThePostIsTappedFirstAndTheCardPlacesTheTrapAndStartsTheWave) {
    ASSERT_EQ(states->Stage(), LevelStages::TrapPostSelection);
    ASSERT_EQ(states->SelectionCounter(), 1);

    TapPost("Post2");
    EXPECT_EQ(states->Stage(), LevelStages::TrapTypeSelection);
    EXPECT_EQ(states->SelectionCounter(), 2);
    EXPECT_EQ(manager->SelectedTrapPost(), &Post("Post2"));
    ASSERT_EQ(EventsNamed("post_tapped").size(), 1u);
    EXPECT_EQ(EventsNamed("post_tapped")[0]["post"], "Post2");
    EXPECT_EQ(Post("Post2").EnabledTrap(), nullptr); // the card comes next

    PickTrap(2);
    EXPECT_EQ(states->Stage(), LevelStages::EnemiesWave);
    EXPECT_EQ(states->SelectionCounter(), 0);
    Trap* placed = Post("Post2").EnabledTrap();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->TrapIndex(), 2);
    EXPECT_EQ(placed, &TrapOf<LazerGunTrap>("Post2", "LazerGun"));
    EXPECT_TRUE(placed->Object().ActiveSelf());
    EXPECT_FALSE(Obj("Post2/BaseballBat").ActiveSelf()); // only the chosen model
    const auto placedEvents = EventsNamed("trap_placed");
    ASSERT_EQ(placedEvents.size(), 1u);
    EXPECT_EQ(placedEvents[0]["post"], "Post2");
    EXPECT_EQ(placedEvents[0]["trap"], 2);
    EXPECT_EQ(placedEvents[0]["upgraded"], false);
    // The only spawner of Post2 opened; the taken post no longer takes taps.
    EXPECT_TRUE(Obj("Spawners/S2").Get<EnemiesSpawner>()->Activated());
    EXPECT_FALSE(Obj("Spawners/S1").Get<EnemiesSpawner>()->Activated());
    EXPECT_FALSE(Obj("Post2").Get<Collider>()->Enabled());

    // The free posts sink and switch their column off; the taken one keeps it.
    t.Frames(60);
    EXPECT_FALSE(Obj("Post1/Column").ActiveSelf());
    EXPECT_FALSE(Obj("Post3/Base").ActiveSelf());
    EXPECT_TRUE(Obj("Post2/Column").ActiveSelf());
}

TEST_F(Placement, BetweenWavesTheCardComesFirstAndTheTapPlacesTheTrap) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart(); // as the wave progress does after a cleared wave
    ASSERT_EQ(states->SelectionCounter(), 1);

    // A tap during the card offer selects nothing.
    TapPost("Post3");
    EXPECT_EQ(Post("Post3").EnabledTrap(), nullptr);
    EXPECT_EQ(Count("post_tapped"), 1);

    PickTrap(1);
    EXPECT_EQ(states->Stage(), LevelStages::TrapPostSelection);
    EXPECT_EQ(states->SelectionCounter(), 2);
    t.Frames(60); // Post3 has risen again
    TapPost("Post3");
    EXPECT_EQ(states->Stage(), LevelStages::EnemiesWave);
    ASSERT_NE(Post("Post3").EnabledTrap(), nullptr);
    EXPECT_EQ(Post("Post3").EnabledTrap()->TrapIndex(), 1);
    EXPECT_TRUE(Obj("Spawners/S3").Get<EnemiesSpawner>()->Activated());
}

TEST_F(Placement, TakenPostsIgnoreTapsAndStageChanges) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    const glm::vec3 column = Obj("Post1/Column").GetTransform().LocalPosition();
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart();
    PickTrap(1);
    t.Frames(60);
    TapPost("Post1"); // its collider is off: the ray finds no post
    EXPECT_EQ(states->Stage(), LevelStages::TrapPostSelection);
    EXPECT_EQ(Post("Post1").EnabledTrap()->TrapIndex(), 0);
    EXPECT_EQ(Obj("Post1/Column").GetTransform().LocalPosition(), column);
}

TEST_F(ThreePostLevel, WhenEveryUsablePostIsTakenNoPostRisesAndNoTrapCanBeSelected) {
    ASSERT_EQ(manager->CurrentPostsCountData().PostCount, 3);
    PlaceAtStart("Post1", 0);
    for (const char* post : {"Post2", "Post3"}) {
        EXPECT_FALSE(manager->AllPostsEnabledTraps());
        t.Frames(60);
        states->CallEnemiesWaveCleared();
        states->CallTrapTypeSelectionStart();
        PickTrap(1);
        t.Frames(60);
        TapPost(post);
        ASSERT_NE(Post(post).EnabledTrap(), nullptr) << post;
    }
    EXPECT_TRUE(manager->AllPostsEnabledTraps());
}

struct TwoPostLevel : ::testing::Test, TrapsWorld {};

TEST_F(TwoPostLevel, AFreePostStaysSunkOnceTheLevelsPostCountIsReached) {
    ASSERT_EQ(manager->CurrentPostsCountData().PostCount, 2); // level 1: two of the three posts
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart();
    PickTrap(1);
    t.Frames(60);
    TapPost("Post2");
    ASSERT_TRUE(manager->AllPostsEnabledTraps());
    t.Frames(60);
    ASSERT_FALSE(Obj("Post3/Column").ActiveSelf());
    states->CallEnemiesWaveCleared();
    t.Frames(120);
    EXPECT_FALSE(Obj("Post3/Column").ActiveSelf());
    EXPECT_FALSE(Obj("Post3/Base").ActiveSelf());
}

TEST_F(Placement, AFreePostRisesAfterAClearedWaveBaseFirstThenColumnThenPulse) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    SceneObject& column = Obj("Post3/Column");
    SceneObject& base = Obj("Post3/Base");
    ASSERT_FALSE(column.ActiveSelf());
    const glm::vec3 raised = glm::vec3(0.0f);
    states->CallEnemiesWaveCleared();
    t.Frames(16); // 0.27 s: base back (0.25 s), the column still waits for its half-time delay
    EXPECT_TRUE(base.ActiveSelf());
    EXPECT_NEAR(base.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(column.ActiveSelf());
    EXPECT_NEAR(column.GetTransform().LocalPosition().y, -1.3f, 0.05f);
    t.Frames(45); // 1.02 s: risen, and the highlight that pulses from 0.5 s on is half-way through a pulse
    EXPECT_NEAR(column.GetTransform().LocalPosition().y, raised.y, 1e-4f);
    EXPECT_GT(Obj("Post3/Column/Highlight").GetTransform().LocalScale().x, 1.1f);
}

TEST_F(Placement, AtStartEveryFreePostPulsesWithItsMarkerHiddenAtFirst) {
    SceneObject& marker = Obj("Post1/Column/Marker");
    SceneObject& ring = Obj("Post1/Column/Highlight");
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 0.05f, 1e-4f);
    t.Frames(30); // the middle of the first pulse
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 1.0f, 0.05f);
    EXPECT_NEAR(ring.GetTransform().LocalScale().x, 1.15f, 0.01f);
    t.Frames(31); // the pulse curve is back at 0
    EXPECT_NEAR(marker.GetTransform().LocalScale().x, 0.05f, 0.05f);
    EXPECT_NEAR(ring.GetTransform().LocalScale().x, 1.0f, 0.01f);
}

TEST_F(Placement, PlacingATrapGivesThePostItsSolidLookAndSinksItsBase) {
    // The post draws slot 0 (the free look); slot 1 holds the solid look that replaces it.
    const Material solid = Obj("Post2/Column/Pillar").Get<MeshRenderer>()->Materials()[1];
    ASSERT_NE(Obj("Post2/Column/Pillar").Get<MeshRenderer>()->Materials()[0], solid);
    PlaceAtStart("Post2", 2);
    EXPECT_EQ(Obj("Post2/Column/Pillar").Get<MeshRenderer>()->Materials()[0], solid);
    SceneObject& base = Obj("Post2/Base");
    t.Frames(29); // 0.48 s: the base waits out the column's sinking time
    EXPECT_NEAR(base.GetTransform().LocalScale().x, 1.0f, 1e-4f);
    t.Frames(20); // then shrinks over half of it and switches off
    EXPECT_FALSE(base.ActiveSelf());
    EXPECT_NEAR(base.GetTransform().LocalScale().x, 0.01f, 1e-4f);
}

TEST_F(ThreePostLevel, TrapPlacementFlagsMoveTheColumn) {
    struct Case {
        const char* post;
        int trap;
        bool columnOn;
        float columnY;
    };
    // Bat: hides the post. Flamethrower: lowers it to its depth. Lazer gun: leaves it.
    const Case cases[] = {{"Post1", 0, false, -1.3f}, {"Post2", 1, true, -0.45f}, {"Post3", 2, true, 0.0f}};
    PlaceAtStart(cases[0].post, cases[0].trap);
    for (int i = 1; i < 3; ++i) {
        t.Frames(60);
        states->CallEnemiesWaveCleared();
        states->CallTrapTypeSelectionStart();
        PickTrap(cases[i].trap);
        t.Frames(60);
        TapPost(cases[i].post);
    }
    t.Frames(60);
    for (const Case& c : cases) {
        SceneObject& column = Obj(std::string(c.post) + "/Column");
        EXPECT_EQ(column.ActiveSelf(), c.columnOn) << c.post;
        EXPECT_NEAR(column.GetTransform().LocalPosition().y, c.columnY, 1e-4f) << c.post;
    }
}

TEST(TrapFlags, HidingThePostWinsOverLoweringIt) {
    TrapsWorld w(1, R"(, {"prefab": "prefabs/post.json", "name": "Odd", "position": [0, 0, 8],
      "overrides": {"LazerGun": {"LazerGunTrap": {"_hidePostOnEnable": true, "_lowerPost": true,
                                                  "_lowerPostDepth": -0.5}}}})");
    SceneObject& column = w.Obj("Odd/Column");
    w.Obj("Odd").Get<TrapPost>()->EnableTrap(2, false);
    w.t.Frames(40);
    EXPECT_FALSE(column.ActiveSelf());
    EXPECT_NEAR(column.GetTransform().LocalPosition().y, -1.3f, 1e-4f);
}

TEST_F(Placement, TapsThatMustNotSelectAPost) {
    // Nothing under the pointer, and a tap-layer collider that carries no post.
    TapAt({0, 0, 30});
    TapAt(Obj("Stray").GetTransform().Position());
    EXPECT_EQ(states->Stage(), LevelStages::TrapPostSelection);
    EXPECT_EQ(manager->SelectedTrapPost(), nullptr);
    EXPECT_EQ(Count("post_tapped"), 0);
}

TEST_F(Placement, APostRisingOverSomethingOnTheClearingLayerThatIsNoEnemyLeavesItAlone) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    // A solid on the enemies' layer right where Post3 clears the ground.
    auto error =
        SceneLoader(t.scene(), t.engine.Assets())
            .LoadSceneJson(
                Json::parse(R"({"objects": [{"name": "Crate", "layer": "Enemy", "position": [4, 0.5, 0],
                         "components": [{"type": "BoxCollider", "_size": [0.5, 0.5, 0.5]}]}]})"),
                "crate.json");
    ASSERT_FALSE(error) << error->Message();
    states->CallEnemiesWaveCleared();
    t.Frames(60);
    EXPECT_TRUE(Obj("Crate").ActiveSelf());
    EXPECT_TRUE(Obj("Post3/Column").ActiveSelf());
}

TEST_F(Placement, SizeUpgradesScaleEveryPostRelativeToItsStartScale) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    for (int level : {2, 4}) {
        states->CallEnemiesWaveCleared();
        states->CallTrapTypeSelectionStart();
        PickUpgrade(UpgradeType::Size, level);
        EXPECT_EQ(states->Stage(), LevelStages::EnemiesWave);
        t.Frames(60);
    }
    EXPECT_FLOAT_EQ(TrapsManager::ScaleMult(), 1.4f);
    for (const char* post : {"Post1", "Post2", "Post3"}) // taken and free alike, 1.4 and not 1.2 x 1.4
        EXPECT_NEAR(Obj(post).GetTransform().LocalScale().x, 1.4f, 1e-4f) << post;
    const auto upgrades = EventsNamed("upgrade");
    ASSERT_EQ(upgrades.size(), 2u);
    EXPECT_EQ(upgrades[1]["type"], "Size");
    EXPECT_EQ(upgrades[1]["level"], 4);

    // Beyond the curve's range the multiplier stops at its maximum.
    manager->UpgradeTraps(UpgradeType::Size, 50, true);
    EXPECT_FLOAT_EQ(TrapsManager::ScaleMult(), 1.6f);
}

TEST_F(Placement, ATestUpgradeChangesThePostsWithoutStartingAWave) {
    manager->UpgradeTraps(UpgradeType::Size, 2, true);
    EXPECT_EQ(states->Stage(), LevelStages::TrapPostSelection);
    t.Frames(60);
    EXPECT_NEAR(Obj("Post2").GetTransform().LocalScale().x, 1.2f, 1e-4f);
}

TEST_F(Placement, SpeedUpgradesReachPlacedTrapsAndTrapsPlacedLater) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    auto& bat = TrapOf<BaseballBatTrap>("Post1", "BaseballBat");
    EXPECT_FLOAT_EQ(bat.DelayMult(), 1.0f);
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart();
    PickUpgrade(UpgradeType::Speed, 2);
    EXPECT_FLOAT_EQ(bat.DelayMult(), 0.8f); // 1 - 0.1 x 2
    t.Frames(60);
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart();
    PickTrap(1);
    t.Frames(60);
    TapPost("Post2");
    EXPECT_FLOAT_EQ(TrapOf<FlamethrowerTrap>("Post2", "Flamethrower").DelayMult(), 0.8f);
}

TEST_F(Placement, ADamageUpgradeChangesNoTrapButSetsTheLevelALaterTrapStartsWith) {
    PlaceAtStart("Post1", 0);
    t.Frames(60);
    auto& bat = TrapOf<BaseballBatTrap>("Post1", "BaseballBat");
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart();
    PickUpgrade(UpgradeType::Damage, 2);
    EXPECT_FLOAT_EQ(bat.DelayMult(), 1.0f);
    EXPECT_EQ(Post("Post3").CurrentUpgradesLevel(), 2);
    t.Frames(60);
    states->CallEnemiesWaveCleared();
    states->CallTrapTypeSelectionStart();
    PickTrap(2);
    t.Frames(60);
    TapPost("Post3");
    EXPECT_FLOAT_EQ(TrapOf<LazerGunTrap>("Post3", "LazerGun").DelayMult(), 1.0f - 0.12f * 2.0f);
}

} // namespace
} // namespace tl
