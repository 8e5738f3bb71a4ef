// The game's own data under assets/: every animation file and effect prefab loads through the
// loaders the game uses, the stickman clips animate nodes the skeleton has, the controllers do
// what the game expects of their parameters and events, and one-shot effects hand their object
// back when they are done.

#include "platform/animation/AnimationLoader.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/particles/RegisterParticleTypes.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace tl {
namespace {

// Runs the shipped assets through a real TestEngine and checks the results against figures written
// out in tables. The fixture's Load and Prefab record a test failure and hand back the empty
// result, so a test can stop or move on to the next file. Animation is stepped in two ways:
// controllers are driven bare, as an AnimatorState fed DT by Advance, when events and states
// matter; a prefab in the scene is driven by t.Frames when node positions or particles matter. DT
// also turns a frame count of the effects test back into seconds.
constexpr float DT = 1.0f / 60.0f;

// GoogleTest builds a new fixture for each test, so objects and assets left in one test's engine
// do not reach the next, and the registration calls run again for each test.
struct Content : ::testing::Test {
    Content() {
        RegisterAnimationTypes();
        RegisterParticleTypes();
    }

    // Names relative to the assets folder of the files in `folder` whose names end in `suffix`.
    static std::vector<std::string> Files(const std::string& folder, const std::string& suffix) {
        // The listing is not recursive, so files in subfolders are not found, and a missing folder
        // throws instead of giving an empty list.
        std::vector<std::string> names;
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TRAPLINE_SOURCE_DIR "/assets/") + folder)) {
            const std::string file = entry.path().filename().string();
            // The length is checked first because the subtraction is unsigned: "a.json" against
            // ".clip.json" would give 6 - 10, wrap to a huge position and make compare throw.
            if (file.size() >= suffix.size() &&
                file.compare(file.size() - suffix.size(), suffix.size(), suffix) == 0)
                names.push_back(folder + "/" + file);
        }
        // Directory order is unspecified; sorting makes the files load, and failures print, in the
        // same order on each machine.
        std::sort(names.begin(), names.end());
        return names;
    }

    // EXPECT rather than ASSERT, as GoogleTest's ASSERT macros need a function returning void. A
    // failed load is therefore reported here, but the caller still receives the empty reference.
    template <class T> AssetRef<T> Load(const std::string& name) {
        LoadContext ctx("(content test)", &t.scene(), &t.engine.Assets());
        AssetRef<T> asset = t.engine.Assets().Load<T>(name, ctx);
        EXPECT_TRUE(asset) << (ctx.Error() ? ctx.Error()->Message() : name);
        return asset;
    }

    // Each call puts another instance into the fixture's one scene, where it stays for the rest of
    // the test. Null comes back after a failure that is already reported.
    SceneObject* Prefab(const std::string& name) {
        std::optional<LoadError> error;
        SceneObject* root =
            SceneLoader(t.scene(), t.engine.Assets()).InstantiatePrefab(name, nullptr, &error);
        EXPECT_TRUE(root) << (error ? error->Message() : name);
        return root;
    }

    test::TestEngine t{TRAPLINE_SOURCE_DIR "/assets"};
};

TEST_F(Content, EveryAnimationFileAndEffectPrefabLoads) {
    const auto clips = Files("anim", ".clip.json");
    const auto controllers = Files("anim", ".controller.json");
    const auto effects = Files("prefabs/effects", ".json");
    // Without these minimums an empty listing would let the loops below pass without checking a
    // file. They are lower bounds, so adding content does not break them.
    EXPECT_GE(clips.size(), 8u);
    EXPECT_GE(controllers.size(), 5u);
    EXPECT_GE(effects.size(), 7u);
    for (const std::string& name : clips)
        Load<AnimationClip>(name);
    for (const std::string& name : controllers)
        Load<AnimatorController>(name);
    for (const std::string& name : effects) {
        SceneObject* root = Prefab(name);
        // Prefab has already recorded the failure; going on lets one run report the other broken
        // prefabs too.
        if (!root) continue;
        const ParticleEffect* effect = root->Get<ParticleEffect>();
        ASSERT_NE(effect, nullptr) << name << ": the root carries the effect a pool plays";
        EXPECT_TRUE(effect->PlayOnActivation()) << name;
    }
}

TEST_F(Content, StickmanSkeletonStandsOnTheGroundFacingForward) {
    SceneObject* root = Prefab("prefabs/stickman_skeleton.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->Name(), "Stickman");
    struct Case {
        const char* path;
        float x, y; // world position; z is 0 for every node but ScatterPoint
    };
    // Heights are in world space and add up down the chain: the thigh at 0.92, the shin 0.45 lower
    // at 0.47, the foot another 0.45 lower at 0.02. Left limbs are on negative x.
    const Case cases[] = {
        {"Hips", 0, 0.95f},
        {"Hips/Spine", 0, 1.07f},
        {"Hips/Spine/Chest", 0, 1.27f},
        {"Hips/Spine/Chest/Neck", 0, 1.44f},
        {"Hips/Spine/Chest/Neck/Head", 0, 1.62f},
        {"Hips/Spine/Chest/Neck/Head/HeadPoint", 0, 1.72f},
        {"Hips/Spine/Chest/ShoulderL", -0.2f, 1.39f},
        {"Hips/Spine/Chest/ShoulderL/ArmL", -0.2f, 1.39f},
        {"Hips/Spine/Chest/ShoulderL/ArmL/ForearmL", -0.2f, 1.11f},
        {"Hips/Spine/Chest/ShoulderR", 0.2f, 1.39f},
        {"Hips/Spine/Chest/ShoulderR/ArmR", 0.2f, 1.39f},
        {"Hips/Spine/Chest/ShoulderR/ArmR/ForearmR", 0.2f, 1.11f},
        {"Hips/Spine/Chest/ScatterPoint", 0, 1.27f},
        {"Hips/ThighL", -0.11f, 0.92f},
        {"Hips/ThighL/ShinL", -0.11f, 0.47f},
        {"Hips/ThighL/ShinL/FootL", -0.11f, 0.02f},
        {"Hips/ThighR", 0.11f, 0.92f},
        {"Hips/ThighR/ShinR", 0.11f, 0.47f},
        {"Hips/ThighR/ShinR/FootR", 0.11f, 0.02f},
        {"Hips/SplashPoint", 0, 0.95f},
    };
    for (const Case& c : cases) {
        const SceneObject* node = root->Find(c.path);
        ASSERT_NE(node, nullptr) << c.path;
        const glm::vec3 p = node->GetTransform().Position();
        EXPECT_NEAR(p.x, c.x, 1e-4f) << c.path;
        EXPECT_NEAR(p.y, c.y, 1e-4f) << c.path;
        // One loose bound serves the whole table, so that ScatterPoint's offset in depth passes
        // with the nodes at zero.
        EXPECT_LT(std::abs(p.z), 0.1f) << c.path;
    }

    // Plain nodes only: the prefabs built on it add their own renderers and colliders.
    std::vector<Component*> components;
    root->FindAllInSubtree<Component>(components, true);
    EXPECT_TRUE(components.empty());
}

TEST_F(Content, StickmanControllersAnimateOnlyNodesTheSkeletonHas) {
    for (const char* name : {"anim/stickman.controller.json", "anim/stickman_half.controller.json"}) {
        const AssetRef<AnimatorController> controller = Load<AnimatorController>(name);
        SceneObject* root = Prefab("prefabs/stickman_skeleton.json");
        ASSERT_TRUE(controller && root) << name;
        Animator& animator = root->Add<Animator>();
        animator.SetController(controller);
        t.Frames(1);
        // A path in the clips that matches no node of the skeleton leaves the bound count short of
        // the path count. Renaming a bone in one file and not the other shows up here.
        EXPECT_EQ(animator.BoundNodeCount(), controller->NodePaths().size()) << name;
    }
    // The lower half has nothing above the hips.
    for (const std::string& path :
         Load<AnimatorController>("anim/stickman_half.controller.json")->NodePaths())
        EXPECT_TRUE(path == "Hips" || path.rfind("Hips/Thigh", 0) == 0) << path;
}

TEST_F(Content, RunCycleKeepsTheFeetOnTheGround) {
    SceneObject* root = Prefab("prefabs/stickman_skeleton.json");
    ASSERT_NE(root, nullptr);
    Animator& animator = root->Add<Animator>();
    animator.SetController(Load<AnimatorController>("anim/stickman.controller.json"));
    animator.SetBool("Moving", true);
    t.Frames(30); // past the cross-fade
    const SceneObject* footL = root->Find("Hips/ThighL/ShinL/FootL");
    const SceneObject* footR = root->Find("Hips/ThighR/ShinR/FootR");
    float lowest = 1e9f;
    // The largest, over the cycle, of each frame's lower foot. One raised foot leaves it alone; it
    // climbs when both are off the ground at once.
    float highestLowFoot = -1e9f;              // the supporting foot never floats up
    for (int frame = 0; frame < 36; ++frame) { // one 0.6 s cycle
        t.Frames(1);
        const float low = std::min(footL->GetTransform().Position().y, footR->GetTransform().Position().y);
        lowest = std::min(lowest, low);
        highestLowFoot = std::max(highestLowFoot, low);
    }
    // The foot node rests at 0.02 in the unanimated skeleton, so the supporting foot may sink by
    // 0.06 and rise by 0.03 from there.
    EXPECT_GT(lowest, -0.04f);
    EXPECT_LT(highestLowFoot, 0.05f);
}

TEST_F(Content, TrapControllersAnimateTheirOneNode) {
    struct Case {
        const char* controller;
        const char* node;
    };
    const Case cases[] = {
        {"anim/trap_bat.controller.json", "Bat"},
        {"anim/trap_flamethrower.controller.json", "Nozzle"},
        {"anim/trap_lazer_gun.controller.json", "Barrel"},
    };
    for (const Case& c : cases) {
        const AssetRef<AnimatorController> controller = Load<AnimatorController>(c.controller);
        ASSERT_TRUE(controller) << c.controller;
        EXPECT_EQ(controller->NodePaths(), std::vector<std::string>{c.node}) << c.controller;
    }
}

// Runs `state` for `seconds` in frames, collecting the names of the events it raises.
std::vector<std::string> Advance(AnimatorState& state, float seconds) {
    std::vector<std::string> methods;
    // The half rounds to the nearest frame; plain truncation could lose one when the division
    // lands just under a whole number. 2.5 seconds gives 150 steps.
    for (int i = 0; i < static_cast<int>(seconds / DT + 0.5f); ++i) {
        state.Update(DT);
        // Events are read after each step, so the list keeps playback order and an event raised
        // twice appears twice.
        for (const AnimationEventHit& hit : state.Events())
            methods.push_back(hit.event->method);
    }
    return methods;
}

TEST_F(Content, TrapAttackRaisesItsEventsOnceAndReturnsToIdle) {
    struct Case {
        const char* controller;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {"anim/trap_bat.controller.json", {"OnAttack", "OnAttackFinished"}},
        {"anim/trap_flamethrower.controller.json", {"OnEffectStart", "OnAttackFinished"}},
        // The beam has its own end, before the attack's.
        {"anim/trap_lazer_gun.controller.json", {"OnEffectStart", "OnEffectFinished", "OnAttackFinished"}},
    };
    for (const Case& c : cases) {
        const AssetRef<AnimatorController> controller = Load<AnimatorController>(c.controller);
        ASSERT_TRUE(controller) << c.controller;
        AnimatorState state(controller);
        EXPECT_EQ(state.CurrentClipInfo().stateName, "Idle") << c.controller;
        // A silent second of idling shows that the events collected below come from the attack.
        EXPECT_TRUE(Advance(state, 1.0f).empty()) << c.controller;

        ASSERT_TRUE(state.SetTrigger("Attack")) << c.controller;
        // Comparing whole lists checks names, order and count together. The 150 frames must cover
        // the attack and the way back to Idle.
        EXPECT_EQ(Advance(state, 2.5f), c.events) << c.controller;
        EXPECT_EQ(state.CurrentClipInfo().stateName, "Idle") << c.controller;
        // The trigger must be used up by the transition; left set, it could start another attack.
        EXPECT_FALSE(state.GetBool("Attack")) << c.controller;
    }
}

TEST_F(Content, StickmanRunsStopsAndFallsOnce) {
    const AssetRef<AnimatorController> controller = Load<AnimatorController>("anim/stickman.controller.json");
    ASSERT_TRUE(controller);
    AnimatorState state(controller);
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Idle");
    EXPECT_FLOAT_EQ(state.GetFloat("Speed"), 1.0f);

    ASSERT_TRUE(state.SetBool("Moving", true));
    Advance(state, 0.5f);
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Moving");
    EXPECT_TRUE(state.CurrentClipInfo().looping);
    ASSERT_TRUE(state.SetFloat("Speed", 2.0f)); // twice the cycles in the same time
    const float before = state.CurrentNormalisedTime();
    Advance(state, 0.6f);
    // At speed 2, 0.6 seconds play 1.2 seconds of a 0.6 second cycle, hence 2 cycles. Normalised
    // time counts whole loops and does not wrap at 1.
    EXPECT_NEAR(state.CurrentNormalisedTime() - before, 2.0f, 0.05f);

    state.SetBool("Moving", false);
    Advance(state, 0.5f);
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Idle");

    ASSERT_TRUE(state.SetTrigger("Fall"));
    Advance(state, 0.5f);
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Fall");
    state.SetTrigger("Fall"); // does not restart the fall
    Advance(state, 1.0f);
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Fall");
    // Past 1 on a clip that does not loop: the fall has ended and the state holds it instead of
    // leaving for Idle.
    EXPECT_GT(state.CurrentNormalisedTime(), 1.0f);
    EXPECT_FALSE(state.CurrentClipInfo().looping);
}

TEST_F(Content, LowerHalfRunsUntilItDiesThenStopsOnce) {
    const AssetRef<AnimatorController> controller =
        Load<AnimatorController>("anim/stickman_half.controller.json");
    ASSERT_TRUE(controller);
    AnimatorState state(controller);
    EXPECT_TRUE(Advance(state, 1.0f).empty());
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Moving");
    ASSERT_TRUE(state.SetFloat("Speed", 1.5f));
    ASSERT_TRUE(state.SetTrigger("Die"));
    // The list must hold exactly one event after 120 frames, so the end of the death clip is
    // reported once although the state stays in Die.
    EXPECT_EQ(Advance(state, 2.0f), std::vector<std::string>{"OnAnimStopped"});
    EXPECT_EQ(state.CurrentClipInfo().stateName, "Die");
}

TEST_F(Content, OneShotEffectsSwitchTheirObjectOffLoopsAndConfettiStayOn) {
    // What is left after the run: the object inactive, the object active and still emitting, or
    // the object active with its effect finished.
    enum class End { SwitchesOff, KeepsPlaying, StaysOnStopped };
    struct Case {
        const char* prefab;
        End end;
        float offWithin = 0.0f; // seconds, for effects that switch off
    };
    const Case cases[] = {
        {"prefabs/effects/splash.json", End::SwitchesOff, 1.0f},
        {"prefabs/effects/ash.json", End::SwitchesOff, 2.5f},
        {"prefabs/effects/hit_spark.json", End::SwitchesOff, 0.7f},
        {"prefabs/effects/shredder_destroy.json", End::SwitchesOff, 3.0f},
        {"prefabs/effects/kill_sparks.json", End::SwitchesOff, 0.7f},
        {"prefabs/effects/kill_cut_flash.json", End::SwitchesOff, 0.5f},
        {"prefabs/effects/kill_embers.json", End::SwitchesOff, 1.5f},
        {"prefabs/effects/shredder_burst.json", End::SwitchesOff, 1.0f},
        {"prefabs/effects/confetti.json", End::StaysOnStopped},
        {"prefabs/effects/flame.json", End::KeepsPlaying},
        {"prefabs/effects/lazer_beam.json", End::KeepsPlaying},
    };
    // What is seen of one prefab during the run. peak runs parallel to effects, and offAt stays at
    // -1 until the object is first found inactive.
    struct Watch {
        SceneObject* root = nullptr;
        std::vector<ParticleEffect*> effects;
        std::vector<size_t> peak;
        float offAt = -1.0f;
    };
    std::vector<Watch> watches;
    // The prefabs are all created first and play side by side, so the four seconds are simulated
    // once and not once per row.
    for (const Case& c : cases) {
        Watch w;
        w.root = Prefab(c.prefab);
        ASSERT_NE(w.root, nullptr) << c.prefab;
        w.root->FindAllInSubtree<ParticleEffect>(w.effects, true);
        w.peak.assign(w.effects.size(), 0);
        watches.push_back(std::move(w));
    }
    // Longer than the largest offWithin, 3 seconds, so a late switch-off is still timed and
    // reported as late.
    const int frames = 4 * 60;
    for (int frame = 1; frame <= frames; ++frame) {
        t.Frames(1);
        for (Watch& w : watches) {
            for (size_t i = 0; i < w.effects.size(); ++i)
                w.peak[i] = std::max(w.peak[i], w.effects[i]->Particles().size());
            // The sign test keeps the first time only. Frames count from 1, so a switch-off seen
            // after frame 30 gives 0.5 seconds and a recorded time is above zero.
            if (w.offAt < 0.0f && !w.root->ActiveSelf()) w.offAt = static_cast<float>(frame) * DT;
        }
    }
    // watches was filled in table order, so one index serves both.
    for (size_t k = 0; k < std::size(cases); ++k) {
        const Case& c = cases[k];
        const Watch& w = watches[k];
        for (size_t i = 0; i < w.effects.size(); ++i) {
            // The peak is used because a finished effect may hold no particles by now; zero means
            // that it never showed one.
            EXPECT_GT(w.peak[i], 0u) << c.prefab << " effect " << i;
            // Reaching the cap would silently drop the authored particles.
            EXPECT_LT(w.peak[i], static_cast<size_t>(w.effects[i]->Settings().maxParticles))
                << c.prefab << " effect " << i;
        }
        switch (c.end) {
        case End::SwitchesOff:
            EXPECT_GT(w.offAt, 0.0f) << c.prefab;
            EXPECT_LE(w.offAt, c.offWithin) << c.prefab;
            break;
        case End::KeepsPlaying:
            EXPECT_TRUE(w.root->ActiveSelf()) << c.prefab;
            EXPECT_TRUE(w.effects[0]->IsEmitting()) << c.prefab;
            break;
        case End::StaysOnStopped:
            EXPECT_TRUE(w.root->ActiveSelf()) << c.prefab;
            EXPECT_FALSE(w.effects[0]->IsPlaying()) << c.prefab;
            break;
        }
    }

    // The shredder replays the confetti on its object as it stands.
    const auto confettiCase = std::find_if(std::begin(cases), std::end(cases),
                                           [](const Case& c) { return c.end == End::StaysOnStopped; });
    // The row's position in cases is also its index in watches, here 8. The table must keep a
    // StaysOnStopped row, or the search ends past both.
    ParticleEffect& confetti = *watches[static_cast<size_t>(confettiCase - std::begin(cases))].effects[0];
    confetti.Play();
    t.Frames(1);
    // The exact count after one frame shows that the replay emits its whole burst at once, with no
    // particles left over from the first play.
    EXPECT_EQ(confetti.Particles().size(), 140u);
}

} // namespace
} // namespace tl
