// How an animator reaches its nodes and how often it writes them in a crowd: the transforms kept
// from the bind are never written once their node is destroyed (also after it moved out from
// under the animator), a pooled object switched off and on rebinds without a heap allocation, and
// a crowd over the pose budget still writes every thinned animator at its slower rate.

#include "platform/animation/AnimationLoader.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/log/Log.h"
#include "support/TestEngine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// Counts the heap allocations of this test program.
#include "../bench/AllocationCounter.h"

namespace tl {
namespace {

std::shared_ptr<const AnimatorController> Walker() {
    static const auto loaded = AnimationLoader::LoadControllerFile(std::string(TRAPLINE_FIXTURES) +
                                                                   "/animation/walker.controller.json");
    EXPECT_TRUE(loaded.Ok());
    return loaded.value;
}

struct AnimatorBindings : ::testing::Test {
    AnimatorBindings() : logLevel(Log::Level()) {
        Log::SetLevel(LogLevel::Error); // the walkers' events have no receiver here
        walker = &MakeWalker();
        body = walker->Find("Body");
        animator = walker->Get<Animator>();
        t.Frames(20);
    }
    ~AnimatorBindings() override { Log::SetLevel(logLevel); }

    // Walker/Body/Arm.L, running: Body bobs, Arm.L turns.
    SceneObject& MakeWalker() {
        SceneObject& w = t.scene().CreateObject("Walker");
        SceneObject& b = t.scene().CreateObject("Body", &w);
        t.scene().CreateObject("Arm.L", &b);
        Animator& a = w.Add<Animator>();
        a.SetController(Walker());
        a.SetFloat("Speed", 1.0f);
        return w;
    }
    static float Y(SceneObject* o) { return o->GetTransform().LocalPosition().y; }

    // Objects made after a node was freed take its memory sooner or later; a write through a
    // stale pointer would show up as a pose on one of them.
    void ExpectFreedNodesUntouched() {
        std::vector<SceneObject*> decoys;
        for (int i = 0; i < 16; ++i) {
            SceneObject& d = t.scene().CreateObject("Decoy");
            t.scene().CreateObject("Arm.L", &d);
            decoys.push_back(&d);
        }
        t.Frames(10);
        for (SceneObject* d : decoys)
            for (const Transform* node : {&d->GetTransform(), d->GetTransform().Child(0)}) {
                EXPECT_EQ(node->LocalPosition(), glm::vec3(0.0f));
                EXPECT_EQ(node->LocalRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            }
    }

    LogLevel logLevel;
    test::TestEngine t;
    SceneObject* walker = nullptr;
    SceneObject* body = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorBindings, DestroyedNodeIsNeverWrittenAgain) {
    ASSERT_EQ(animator->BoundNodeCount(), 2u);
    t.scene().Destroy(*body); // Body and the Arm.L under it
    t.Frames(1);
    EXPECT_EQ(animator->BoundNodeCount(), 0u);
    ExpectFreedNodesUntouched();
    EXPECT_EQ(animator->GetCurrentClipInfo().clipName, "Run"); // still playing, writing nothing
}

// A node moved out from under its animator goes on being animated where it is now; once it is
// destroyed there (its new parent with it) nothing is written to its memory.
TEST_F(AnimatorBindings, NodeMovedAwayAndThenDestroyedIsNeverWritten) {
    SceneObject& elsewhere = t.scene().CreateObject("Elsewhere");
    body->SetParent(&elsewhere, false);
    const float before = Y(body);
    t.Frames(3);
    EXPECT_NE(Y(body), before);
    EXPECT_EQ(animator->BoundNodeCount(), 2u);

    t.scene().Destroy(elsewhere);
    t.Frames(1);
    EXPECT_EQ(animator->BoundNodeCount(), 0u);
    ExpectFreedNodesUntouched();
}

// Moving a node within the animator's own subtree keeps it written.
TEST_F(AnimatorBindings, NodeMovedWithinTheSubtreeIsStillWritten) {
    SceneObject& holder = t.scene().CreateObject("Holder", walker);
    body->SetParent(&holder, false);
    const float before = Y(body);
    t.Frames(3);
    EXPECT_NE(Y(body), before);
}

TEST_F(AnimatorBindings, PooledObjectRebindsWithoutAllocating) {
    auto cycle = [&] {
        walker->SetActive(false); // back to the pool
        walker->SetActive(true);  // taken out again
        animator->Rebind();
        animator->SetFloat("Speed", 1.0f);
    };
    cycle(); // the first rebind sizes the kept buffers
    t.Frames(2);
    const long long before = bench::g_allocations.load();
    for (int i = 0; i < 5; ++i) {
        cycle();
        animator->Evaluate(1.0f / 60.0f);
    }
    EXPECT_EQ(bench::g_allocations.load() - before, 0);
    EXPECT_EQ(animator->BoundNodeCount(), 2u);
    const float before2 = Y(body);
    t.Frames(20);
    EXPECT_NE(Y(body), before2); // the rebound nodes are the ones written
}

// Two near walkers (one that is never thinned), six far ones and six off-screen ones against a
// budget of five poses a frame: the off-screen ones slow to their slowest rate, the far ones as
// far as the budget needs, and each is still written within every span of its rate.
TEST_F(AnimatorBindings, CrowdOverBudgetWritesEachAnimatorAtItsSlowerRate) {
    AnimationSystem& system = t.scene().System<AnimationSystem>();
    AnimationSystem::Detail detail;
    detail.poseBudget = 5;
    detail.crowdFarEvery = 4;
    detail.crowdOffScreenEvery = 8;
    system.SetDetail(detail);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    system.SetViewer(glm::vec3(0.0f),
                     glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view);
    // All made in one frame, so all play the same clip times.
    SceneObject& near = MakeWalker();
    near.GetTransform().SetPosition({0, 0, 5});
    std::vector<SceneObject*> far, off;
    for (int i = 0; i < 6; ++i) {
        far.push_back(&MakeWalker());
        far.back()->GetTransform().SetPosition({0.5f * static_cast<float>(i), 0, 60});
        off.push_back(&MakeWalker());
        off.back()->GetTransform().SetPosition({60, 0, 5.0f + static_cast<float>(i)});
    }
    for (SceneObject* w : far)
        w->Get<Animator>()->SetThinWhenFar(true);
    for (SceneObject* w : off)
        w->Get<Animator>()->SetThinWhenFar(true);
    near.Get<Animator>()->SetThinWhenFar(true);
    t.Frames(24);
    ASSERT_TRUE(system.OverBudget());
    EXPECT_EQ(system.OffScreenEvery(), 8);
    EXPECT_EQ(system.FarEvery(), 3); // 2 + 6/3 + 6/8 poses a frame fit in 5

    auto bodyY = [](SceneObject* w) { return Y(w->Find("Body")); };
    const int frames = 48;
    std::vector<std::vector<bool>> same(12, std::vector<bool>(frames));
    size_t written = 0;
    for (int f = 0; f < frames; ++f) {
        t.Frames(1);
        written += system.PosesWritten();
        for (size_t i = 0; i < 6; ++i) {
            same[i][static_cast<size_t>(f)] = bodyY(far[i]) == bodyY(&near);
            same[6 + i][static_cast<size_t>(f)] = bodyY(off[i]) == bodyY(&near);
        }
    }
    EXPECT_EQ(written, static_cast<size_t>(2 * frames + 6 * frames / 3 + 6 * frames / 8));
    for (size_t i = 0; i < 12; ++i) {
        const int every = i < 6 ? 3 : 8;
        for (int start = 0; start + every <= frames; ++start) {
            bool any = false;
            for (int f = start; f < start + every; ++f)
                any = any || same[i][static_cast<size_t>(f)];
            EXPECT_TRUE(any) << (i < 6 ? "far " : "off-screen ") << i % 6 << " not written in frames "
                             << start << " to " << start + every - 1;
        }
    }

    // A far one that comes near is at full rate again within its slower rate's span.
    far[0]->GetTransform().SetPosition({1, 0, 5});
    t.Frames(3);
    for (int f = 0; f < 6; ++f) {
        t.Frames(1);
        EXPECT_EQ(bodyY(far[0]), bodyY(&near)) << "frame " << f;
    }

    // Below the budget again the detail's own rates hold.
    for (SceneObject* w : off)
        t.scene().Destroy(*w);
    for (size_t i = 1; i < far.size(); ++i)
        t.scene().Destroy(*far[i]);
    t.Frames(2);
    EXPECT_FALSE(system.OverBudget());
    EXPECT_EQ(system.FarEvery(), 2);
    EXPECT_EQ(system.OffScreenEvery(), 4);
}

// Eight near walkers, 3 to 31 m away, against a budget of four poses a frame (with two that are
// never thinned): only the nearest stays at full rate, the others write every second frame.
TEST_F(AnimatorBindings, CrowdOfNearOnesKeepsTheNearestAtFullRate) {
    AnimationSystem& system = t.scene().System<AnimationSystem>();
    AnimationSystem::Detail detail;
    detail.poseBudget = 4;
    system.SetDetail(detail);
    const glm::mat4 view = glm::lookAt(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
    system.SetViewer(glm::vec3(0.0f),
                     glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view);
    SceneObject& reference = MakeWalker(); // not thinned, for the clip's pose at each frame
    std::vector<SceneObject*> near;
    for (int i = 0; i < 8; ++i) {
        near.push_back(&MakeWalker());
        near.back()->GetTransform().SetPosition({0, 0, 3.0f + 4.0f * static_cast<float>(i)});
        near.back()->Get<Animator>()->SetThinWhenFar(true);
    }
    t.Frames(8);
    ASSERT_TRUE(system.OverBudget());
    EXPECT_GT(system.NearFullRateDistance(), 3.0f);
    EXPECT_LT(system.NearFullRateDistance(), 7.0f);

    auto bodyY = [](SceneObject* w) { return Y(w->Find("Body")); };
    const int frames = 24;
    size_t written = 0;
    std::vector<int> lastSame(near.size(), -1);
    for (int f = 0; f < frames; ++f) {
        t.Frames(1);
        written += system.PosesWritten();
        EXPECT_EQ(bodyY(near[0]), bodyY(&reference)) << "frame " << f;
        for (size_t i = 1; i < near.size(); ++i) {
            if (bodyY(near[i]) == bodyY(&reference)) lastSame[i] = f;
            EXPECT_GE(lastSame[i], f - 1)
                << "walker " << i << " not written in frames " << f - 1 << " to " << f;
        }
    }
    EXPECT_EQ(written, static_cast<size_t>(3 * frames + 7 * frames / 2));
}

} // namespace
} // namespace tl
