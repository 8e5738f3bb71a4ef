// The stickman's verbs on level 1's real track: one kill per life, the timings of push, slice and
// burn, the tap attack, the finish area and the fall out of the world.

#include "core/GameStatesManager.h"
#include "core/TimescaleManager.h"
#include "enemies/ColorsManager.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyDestination.h"
#include "enemies/EnemyHalfBody.h"
#include "enemies/PoolManager.h"
#include "enemies/SpawnersManager.h"
#include "enemies/TapKiller.h"
#include "enemies/WaveProgress.h"
#include "platform/navigation/NavAgent.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/Platform.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/render/PartsRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/ui/UiSystem.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// Kept apart from the gtest fixture so that a test can also build further worlds as plain local
// objects, as the fall test does for each of its cases.
struct TrackWorld {
    TrackWorld() {
        const auto error = test::LoadGameLevel(t.engine, 1);
        EXPECT_FALSE(error) << *error;
        t.Frames(1);
        states = GameStatesManager::Instance();
        progress = WaveProgress::Instance();
        states->CallEnemiesWaveStart(); // a wave, but no spawn point is on: stickmen come from Spawn()
    }
    // The target keeps the spawn point's x and takes only z from the finish, so each stickman runs
    // straight down its own lane. The reference is to a pooled object: once that stickman has been
    // switched off, a later call may return the same one.
    Enemy& SpawnAt(glm::vec3 p) {
        Enemy* e = PoolManager::Instance()->GetStickman();
        const glm::vec3 finish = t.scene().FindObject("Finish")->GetTransform().Position();
        e->Spawn(p, glm::vec3(p.x, 0, finish.z), 50);
        return *e;
    }
    int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == event;
        return n;
    }
    // Verbs come in the order they were recorded, so comparing the whole vector checks kind, order
    // and number of kills at once.
    std::vector<std::string> KillVerbs() {
        std::vector<std::string> v;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == "kill") v.push_back(e["verb"]);
        return v;
    }
    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    GameStatesManager* states = nullptr;
    WaveProgress* progress = nullptr;
};
struct Track : ::testing::Test, TrackWorld {};

TEST_F(Track, StickmenRunOnTheNavmeshTowardsTheFinish) {
    Enemy& e = SpawnAt({0, 0, 2});
    // Two seconds of running. Going from z = 2 to beyond 5 takes an average of more than 1.5 units
    // a second.
    t.Frames(120);
    const glm::vec3 p = e.GetTransform().Position();
    EXPECT_GT(p.z, 5.0f);
    EXPECT_NEAR(p.y, 0.0f, 0.15f);
    EXPECT_GT(e.GetTransform().Forward().z, 0.9f); // faces where it runs
}

TEST_F(Track, OneKillPerLifeHoweverManyVerbsHitIt) {
    Enemy& e = SpawnAt({0, 0, 5});
    t.Frames(5);
    // All three verbs land in the same frame, before the push has been reported as a kill. The
    // guard must therefore act on the call itself, not on the later report.
    e.Push({0, 4, 3});
    e.Slice({0, 4, 3});
    e.Burn();
    EXPECT_EQ(e.Object().Layer(), 12);
    t.Frames(60 * 4);
    EXPECT_EQ(KillVerbs(), (std::vector<std::string>{"push"}));
    EXPECT_EQ(progress->TotalKillCounter(), 1);
    EXPECT_FALSE(e.Object().ActiveSelf()); // the first death routine to finish switched it off
}

TEST_F(Track, PushReportsAfterAFifthOfASecondFallsAndFadesBackToThePool) {
    Enemy& e = SpawnAt({0, 0, 5});
    t.Frames(5);
    e.Push({0, 6, 4});
    // The report is due at 0.2 s. 11 frames are 0.183 s, just before it, and the two frames that
    // follow make 13, or 0.217 s, just after it.
    t.Frames(11); // 0.183 s
    EXPECT_EQ(Count("kill"), 0);
    t.Frames(2);
    EXPECT_EQ(Count("kill"), 1);
    t.Frames(30);
    EXPECT_GT(e.GetTransform().Position().z, 5.5f); // thrown forward by the physics body
    // With the 43 frames already run this makes 233 frames, about 3.9 s after the push, which
    // leaves room beyond the 3 s of delay and fade.
    t.Frames(60 * 3 + 10);                          // 2 s delay + 1 s fade
    EXPECT_FALSE(e.Object().ActiveSelf());
    // Its next life starts whole, upright, alive and kinematic.
    Enemy& again = SpawnAt({0, 0, 3});
    // The same address proves that the pool handed out the stickman that just died. The checks
    // below therefore look at state that its death had changed, not at a new copy.
    EXPECT_EQ(&again, &e);
    // The layer goes to 12 on death, as the one-kill test checks, and must be back at 6 for the
    // next life.
    EXPECT_EQ(e.Object().Layer(), 6);
    EXPECT_FALSE(e.IsDead());
    EXPECT_TRUE(e.Object().Find("FullBody")->ActiveSelf());
    EXPECT_FALSE(e.Object().Find("UpperBody")->ActiveSelf());
    EXPECT_TRUE(e.Object().Get<PhysicsBody>()->IsKinematic());
    EXPECT_FLOAT_EQ(e.Object().Find("FullBody")->Get<PartsRenderer>()->Materials()[0].MainColor().a, 1.0f);
}

TEST_F(Track, SliceLeavesALowerHalfThatRunsCollapsesAndFades) {
    Enemy& e = SpawnAt({0, 0, 5});
    t.Frames(30);
    e.Slice({0, 5, 2});
    // No frame runs between the call and these checks, so the swap from full body to upper body
    // has to happen inside Slice.
    EXPECT_FALSE(e.Object().Find("FullBody")->ActiveSelf());
    EXPECT_TRUE(e.Object().Find("UpperBody")->ActiveSelf());
    EXPECT_EQ(e.CurrentRenderer(), e.Object().Find("UpperBody")->Get<PartsRenderer>());
    SceneObject* halves = t.scene().FindObject("Pools/Halves");
    // One child means that a single half was put out for this slice, so Child(0) below is sure to
    // be that half.
    ASSERT_EQ(halves->GetTransform().ChildCount(), 1u);
    SceneObject& half = halves->GetTransform().Child(0)->Object();
    EXPECT_TRUE(half.ActiveSelf());
    const float z0 = half.GetTransform().Position().z;
    t.Frames(10);
    EXPECT_GT(half.GetTransform().Position().z, z0); // runs on
    // The three phases add up to 1.9 s, while 190 frames since the slice are about 3.2 s.
    t.Frames(60 * 3);                                // collapse 0.7 s, 0.2 s, fade 1 s
    EXPECT_FALSE(half.ActiveSelf());
    EXPECT_EQ(KillVerbs(), (std::vector<std::string>{"slice"}));
}

TEST_F(Track, BurnFreezesColoursAshesAndFadesOnTheStatedTimings) {
    Enemy& e = SpawnAt({0, 0, 5});
    t.Frames(30);
    e.Burn();
    // Read after Burn but before another frame runs, so any drift during the following 19 frames
    // would show in the distance check.
    const glm::vec3 where = e.GetTransform().Position();
    const Color burned = e.CurrentRenderer()->Materials()[0].MainColor();
    EXPECT_NEAR(burned.r, 0.1f, 1e-4f);
    // The kill is reported between frame 17 (0.283 s) and frame 19 (0.317 s).
    t.Frames(17); // 0.283 s
    EXPECT_EQ(Count("kill"), 0);
    t.Frames(2);
    EXPECT_EQ(KillVerbs(), (std::vector<std::string>{"burn"}));
    EXPECT_NEAR(glm::length(e.GetTransform().Position() - where), 0.0f, 1e-4f); // frozen where it stood
    SceneObject* ashes = t.scene().FindObject("Pools/Ashes");
    ASSERT_EQ(ashes->GetTransform().ChildCount(), 1u);
    EXPECT_TRUE(ashes->GetTransform().Child(0)->Object().ActiveSelf());
    // Counted on from frame 19, this ends at frame 64, or 1.07 s after the burn. The last 3 frames
    // are slack for rounding to whole frames.
    t.Frames(24 + 18 + 3); // 0.4 s, then a 0.3 s fade
    EXPECT_FALSE(e.Object().ActiveSelf());
}

TEST_F(Track, AGreyedCopyNeverWritesIntoTheStoredSet) {
    // The store is static and outlives a test, so it is emptied first; a set left under the same
    // key could otherwise be returned.
    ColorsManager::Clear();
    std::vector<Material> authored{Material("Lit", Color(1, 0, 0, 1))};
    authored[0].SetColor(ColorsManager::EMISSION_PROP_NAME, Color(1, 1, 1, 1));
    std::vector<Material> first = ColorsManager::GetGreyscaledMaterials("K", authored, COLOR_BLACK, 1.0f);
    // If the returned materials shared storage with the stored set, the second request would come
    // back with red 0 and alpha 0. Instead it must give the grey of pure red, 0.3, with alpha 1
    // and the white emission replaced by black.
    first[0].SetMainColor(Color(0, 0, 0, 0)); // a fade on the first stickman
    std::vector<Material> second = ColorsManager::GetGreyscaledMaterials("K", authored, COLOR_BLACK, 1.0f);
    EXPECT_NEAR(second[0].MainColor().r, 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(second[0].MainColor().a, 1.0f);
    EXPECT_EQ(second[0].Emission(), COLOR_BLACK);
    // Keyed by the body part greyed: the upper body's set does not land on the full body.
    Enemy& e = SpawnAt({0, 0, 5});
    e.Slice({0, 1, 0});
    const auto& full = e.Object().Find("FullBody")->Get<PartsRenderer>()->Materials();
    const auto& upper = e.Object().Find("UpperBody")->Get<PartsRenderer>()->Materials();
    EXPECT_EQ(full.size(), 1u);
    EXPECT_EQ(upper.size(), 1u);
}

TEST_F(Track, TheFinishThrowsThemIntoTheShredderWhichCountsTheEscape) {
    const glm::vec3 finish = t.scene().FindObject("Finish")->GetTransform().Position();
    Enemy& e = SpawnAt(finish - glm::vec3(0, 0, 3));
    // At most 10 s; the loop ends as soon as the stickman is switched off.
    for (int i = 0; i < 600 && e.Object().ActiveSelf(); ++i)
        t.Frames(1);
    EXPECT_FALSE(e.Object().ActiveSelf());
    EXPECT_EQ(Count("escape"), 1);
    // An escape raises this counter as a kill does, because it counts every stickman that has left
    // the level.
    EXPECT_EQ(progress->TotalKillCounter(), 1);
}

TEST_F(Track, ABodyThatFallsOutOfTheWorldLeavesTheGameOnce) {
    struct Case {
        bool killedFirst;
        int kills, escapes;
    };
    // Events and counters add up over a world's life, so each case gets its own. The fixture's
    // world is still alive but takes no part in the checks.
    for (const Case c : {Case{false, 0, 1}, Case{true, 1, 0}}) {
        TrackWorld fresh;
        Enemy& e = fresh.SpawnAt({0, 0, 5});
        fresh.t.Frames(2);
        // The zero vectors add no throw of their own, so the position set below decides where the
        // body falls. Push makes it a kill; Jump leaves it to count as an escape.
        if (c.killedFirst)
            e.Push({0, 0, 0});
        else
            e.Jump({0, 0, 0});
        e.GetTransform().SetPosition({30, -30, 5}); // thrown clear of everything
        // Half a second, which also covers the 0.2 s after which a push is reported.
        fresh.t.Frames(30);
        EXPECT_FALSE(e.Object().ActiveSelf());
        EXPECT_EQ(fresh.Count("kill"), c.kills);
        EXPECT_EQ(fresh.Count("escape"), c.escapes);
        // These 3.3 s outlast the push's 3 s of delay and fade. A death routine that was still
        // running after the fall would show up here as a second count.
        fresh.t.Frames(200);
        EXPECT_EQ(fresh.progress->TotalKillCounter(), 1);
    }
}

TEST_F(Track, ATapPushesAtMostTenAndPlaysOneHaptic) {
    auto fake = std::make_unique<RecordingHaptics>();
    RecordingHaptics* haptics = fake.get();
    t.platform.InstallHaptics(std::move(fake));
    haptics->SetEnabled(true);
    for (int i = 0; i < 12; ++i)
        SpawnAt({-1.2f + 0.2f * (i % 6), 0, 10.0f + 0.4f * (i / 6)});
    t.Frames(2);
    Camera* camera = Camera::Main(t.scene());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 target{0, 0, 10.5f};
    const glm::vec3 screen = camera->WorldToScreenPoint(target);
    TapKiller* tap = t.scene().FindObject("Level")->Get<TapKiller>();
    ASSERT_TRUE(tap->HitEnemies(glm::vec2(screen)));
    t.Frames(20);
    EXPECT_EQ(Count("kill"), 10);
    // One tap pulse; the kill pulses have their own cool-down.
    EXPECT_EQ(std::count(haptics->played.begin(), haptics->played.end(), HapticPreset::LightImpact), 1);
}

TEST_F(Track, TapsOutsideAWaveDoNothing) {
    Enemy& e = SpawnAt({0, 0, 10});
    t.Frames(2);
    states->CallTrapTypeSelectionStart(); // a selection: no tap attack
    Camera* camera = Camera::Main(t.scene());
    const glm::vec3 screen = camera->WorldToScreenPoint(e.GetTransform().Position());
    // Unlike the test above, this goes through the engine's input. Press and release are a frame
    // apart so that a frame runs with the pointer down.
    t.engine.Input().PressPointer(glm::vec2(screen));
    t.Frames(1);
    t.engine.Input().ReleasePointer(glm::vec2(screen));
    // A third of a second, longer than the 0.2 s report delay, so a push that did happen would
    // have been counted by now.
    t.Frames(20);
    EXPECT_EQ(Count("kill"), 0);
}

} // namespace
} // namespace tl

namespace tl {
namespace {

TEST_F(Track, APooledStickmanDrawsItsSpeedFromTheAuthoredSpeedAtEverySpawn) {
    Enemy* pooled = PoolManager::Instance()->GetStickman();
    NavAgent* agent = pooled->Object().Get<NavAgent>();
    ASSERT_NE(agent, nullptr);
    // Read before the first Spawn of this test, so it is taken as the authored speed that all
    // later draws are measured against.
    const float authored = agent->Speed();
    // Compounded draws (each from the previous one) wander outside one draw's range within 200 lives.
    for (int life = 0; life < 200; ++life) {
        pooled->Spawn({0, 0, 3}, {0, 0, 30}, 50); // the same pooled stickman, life after life
        // Each draw must lie between 0.7 and 1.4 times the authored speed. Two compounded low
        // draws would already give 0.7 * 0.7 = 0.49 and fail. The 1e-4 only absorbs float
        // rounding.
        EXPECT_GE(agent->Speed(), authored * 0.7f - 1e-4f) << "life " << life;
        EXPECT_LE(agent->Speed(), authored * 1.4f + 1e-4f) << "life " << life;
        pooled->Disable();
        t.Frames(1);
    }
}

// The body is drawn from its animator's pose while its nodes are written only when read: the
// head point a tesla aims at stands on the drawn head in every frame of the run.
TEST_F(Track, TheHeadPointStandsOnTheDrawnHead) {
    Enemy& e = SpawnAt({0, 0, 3});
    const PartsRenderer* body = e.Object().Find("FullBody")->Get<PartsRenderer>();
    ASSERT_NE(body, nullptr);
    ASSERT_EQ(body->Parts().front().node, "Hips/Spine/Chest/Neck/Head");
    const glm::vec3 offset = body->Parts().front().position;
    const glm::vec3 point = e.HeadPoint()->GetTransform().LocalPosition();
    float lowest = INFINITY, highest = -INFINITY;
    for (int frame = 0; frame < 40; ++frame) {
        t.Frames(1);
        RenderList list;
        body->AppendTo(list);
        ASSERT_FALSE(list.Meshes().empty());
        // The head part sits `offset` from its node, the head point `point` from it.
        const glm::vec3 drawn = glm::vec3(list.Meshes().front().model * glm::vec4(point - offset, 1.0f));
        const glm::vec3 read = e.HeadPoint()->GetTransform().Position();
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(read[axis], drawn[axis], 1e-5f) << "frame " << frame << " axis " << axis;
        const float height = read.y - e.GetTransform().Position().y;
        lowest = std::min(lowest, height);
        highest = std::max(highest, height);
    }
    EXPECT_GT(highest - lowest, 0.03f) << "the head bobs with the run";
}

} // namespace
} // namespace tl
