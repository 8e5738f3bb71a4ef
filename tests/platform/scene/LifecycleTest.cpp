// Component hooks and the frame order, handles and deferred destruction.

#include "platform/scene/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

// Shared by the recording components below. Entries are tag + hook, so comparing the log checks
// order and number of calls at once.
std::vector<std::string> g_log;

struct Recorder : Component {
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void OnCreate() override { g_log.push_back(tag + ".create"); }
    void OnStart() override {
        g_log.push_back(tag + ".start");
        StartRoutine(Steps());
    }
    void OnFrame() override { g_log.push_back(tag + ".frame"); }
    void OnAfterFrame() override { g_log.push_back(tag + ".after"); }
    void OnFixedStep() override { g_log.push_back(tag + ".fixed"); }
    void OnSwitchOn() override { g_log.push_back(tag + ".on"); }
    void OnSwitchOff() override { g_log.push_back(tag + ".off"); }
    void OnDestroy() override { g_log.push_back(tag + ".destroy"); }
    Routine Steps() {
        for (;;) {
            // Suspends before the first entry, so a routine started in frame 0 logs first in frame
            // 1; that is why frame 0 has no ".routine" in the order test below.
            co_await NextFrame{};
            g_log.push_back(tag + ".routine");
        }
    }
};

Recorder& AddRecorder(SceneObject& o, std::string tag) {
    return o.Add<Recorder>(std::move(tag));
}

struct LifecycleTest : ::testing::Test {
    // The log outlives a test, so the entries of the one before must go first.
    LifecycleTest() { g_log.clear(); }
    test::TestEngine t;
};

TEST_F(LifecycleTest, FrameOrderIsFixedStepStartFrameRoutinesAfterFrame) {
    SceneObject& o = t.scene().CreateObject("A");
    AddRecorder(o, "a");
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.create", "a.on"}));
    g_log.clear();
    t.Frames(2);
    // Fixed-step hooks begin once a component has started.
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.start", "a.frame", "a.after",                 // frame 0
                                               "a.fixed", "a.frame", "a.routine", "a.after"})); // frame 1
}

// Each hook runs only the components that use it, still in start order, through later starts,
// switching off and on, and destruction of others.
struct FrameOnly : Component {
    explicit FrameOnly(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void OnFrame() override { g_log.push_back(tag + ".frame"); }
};
struct AfterOnly : Component {
    explicit AfterOnly(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void OnAfterFrame() override { g_log.push_back(tag + ".after"); }
};

TEST_F(LifecycleTest, HooksReachTheComponentsThatUseThemInStartOrder) {
    SceneObject& a = t.scene().CreateObject("A");
    SceneObject& b = t.scene().CreateObject("B");
    a.Add<FrameOnly>("a");
    AfterOnly& bAfter = b.Add<AfterOnly>("b");
    // Added after b but to the earlier object: going object by object would log a2.after before
    // b.after, going by start order gives the reverse.
    a.Add<AfterOnly>("a2");
    t.Frames(2);
    g_log.clear();
    t.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.frame", "b.after", "a2.after"}));

    bAfter.SetEnabled(false);
    SceneObject& c = t.scene().CreateObject("C");
    c.Add<FrameOnly>("c");
    t.Frames(1);
    g_log.clear();
    t.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"a.frame", "c.frame", "a2.after"}));

    bAfter.SetEnabled(true); // started already: it keeps its place
    t.scene().Destroy(a);
    // Destroy() takes effect at the end of a frame, so A still runs in this one; its entries are
    // cleared and the next frame is compared.
    t.Frames(1);
    g_log.clear();
    t.Frames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.frame", "b.after"}));
}

TEST_F(LifecycleTest, NoFixedStepsAtTimeScaleZero) {
    SceneObject& o = t.scene().CreateObject("A");
    AddRecorder(o, "a");
    t.engine.Time().SetTimeScale(0.0f);
    g_log.clear();
    t.Frames(3);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.fixed"), 0);
    t.engine.Time().SetTimeScale(2.0f);
    g_log.clear();
    t.Frames(3);
    // One test frame holds one fixed step at scale 1, so 3 frames at scale 2 give 6. The component
    // already started during the frames at scale 0; starting only now, it would miss the first
    // frame's steps and reach 4.
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "a.fixed"), 6);
}

TEST_F(LifecycleTest, StartsRunInSwitchOnOrderAndOnlyForActiveEnabledComponents) {
    SceneObject& a = t.scene().CreateObject("A");
    SceneObject& b = t.scene().CreateObject("B");
    b.SetActive(false);
    AddRecorder(b, "b"); // inactive: not even created
    Recorder& c = AddRecorder(a, "c");
    // Comes after Add(), so the create hook has run; the start hook, which waits for a frame, is
    // held back until c is enabled.
    c.SetEnabled(false);
    AddRecorder(a, "d");
    t.Frames(1);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "b.create"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.start"), 0);
    EXPECT_EQ(std::count(g_log.begin(), g_log.end(), "c.create"), 1); // created with its object
    g_log.clear();
    // b was added first but c is switched on first, so the expected order shows that switch-on
    // decides. d is missing from the list because it started in the frame before.
    c.SetEnabled(true);
    b.SetActive(true);
    t.Frames(1);
    const std::vector<std::string> starts = [&] {
        std::vector<std::string> s;
        for (auto& e : g_log)
            if (e.ends_with(".start")) s.push_back(e);
        return s;
    }();
    EXPECT_EQ(starts, (std::vector<std::string>{"c.start", "b.start"}));
}

TEST_F(LifecycleTest, ActiveInHierarchyFollowsAncestors) {
    SceneObject& parent = t.scene().CreateObject("P");
    SceneObject& child = t.scene().CreateObject("C", &parent);
    AddRecorder(child, "c");
    g_log.clear();
    parent.SetActive(false);
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(g_log, (std::vector<std::string>{"c.off"}));
    // With its own flag off, the child stays off when the parent returns, so no "c.on" joins the
    // one "c.off" entry.
    child.SetActive(false);
    parent.SetActive(true);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_EQ(g_log.size(), 1u);
}

TEST_F(LifecycleTest, DestructionIsDeferredSwitchOffThenDestroyThenMemory) {
    SceneObject& parent = t.scene().CreateObject("P");
    SceneObject& child = t.scene().CreateObject("C", &parent);
    AddRecorder(parent, "p");
    AddRecorder(child, "c");
    t.Frames(1);
    // Handles can still be asked once the object is gone, while the references parent and child
    // dangle after the next frame.
    Ref<SceneObject> ref(&child);
    Ref<Recorder> comp(child.Get<Recorder>());
    g_log.clear();
    t.scene().Destroy(parent);
    EXPECT_TRUE(ref); // still there until the end of the frame
    t.Frames(1);
    // The frame runs normally, then the switch-offs, then the destroy hooks.
    const std::vector<std::string> tail(g_log.end() - 4, g_log.end());
    // Two components with two hooks each make the last four entries. The whole subtree is switched
    // off, parent first, before the first destroy hook runs.
    EXPECT_EQ(tail, (std::vector<std::string>{"p.off", "c.off", "p.destroy", "c.destroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(comp.Get(), nullptr);
    EXPECT_EQ(t.scene().ObjectCount(), 0u);
}

TEST_F(LifecycleTest, HandlesToReusedSlotsStayNone) {
    Ref<SceneObject> old;
    {
        SceneObject& a = t.scene().CreateObject("A");
        old = &a;
        t.scene().Destroy(a);
        t.Frames(1);
    }
    SceneObject& b = t.scene().CreateObject("B"); // likely reuses the slot
    // A handle that knew only its slot would now answer with B if the slot is reused; this one has
    // to notice that its own object is gone.
    EXPECT_FALSE(old);
    EXPECT_EQ(Ref<SceneObject>(&b).Get(), &b);
}

TEST_F(LifecycleTest, KeptAliveObjectsSurviveAndOthersGo) {
    SceneObject& keep = t.scene().CreateObject("Keep");
    keep.SetKeepAlive(true);
    t.scene().CreateObject("Child", &keep);
    t.scene().CreateObject("Other");
    // Unlike with Destroy(), the result is checked without running a frame, so the others must
    // have left the roots when this returns.
    t.scene().DestroyAllButKeptAlive();
    ASSERT_EQ(t.scene().Roots().size(), 1u);
    EXPECT_EQ(t.scene().Roots()[0]->Name(), "Keep");
    EXPECT_NE(t.scene().FindObject("Keep/Child"), nullptr);
}

TEST_F(LifecycleTest, LookupsInSubtreeSkipInactiveUnlessAsked) {
    SceneObject& root = t.scene().CreateObject("R");
    SceneObject& off = t.scene().CreateObject("Off", &root);
    off.SetActive(false);
    Recorder& hidden = AddRecorder(off, "hidden");
    SceneObject& on = t.scene().CreateObject("On", &root);
    Recorder& shown = AddRecorder(on, "shown");
    // Off was created as the first child, so a plain search reaches hidden first and has to skip
    // it; with true, that same order makes hidden the answer.
    EXPECT_EQ(root.FindInSubtree<Recorder>(), &shown);
    EXPECT_EQ(root.FindInSubtree<Recorder>(true), &hidden);
    std::vector<Recorder*> all;
    t.scene().FindAll<Recorder>(all, true);
    EXPECT_EQ(all, (std::vector<Recorder*>{&hidden, &shown}));
    EXPECT_EQ(on.FindInParents<Recorder>(), &shown);
}

TEST_F(LifecycleTest, TransformWorldPoseFollowsParent) {
    SceneObject& parent = t.scene().CreateObject("P");
    SceneObject& child = t.scene().CreateObject("C", &parent);
    parent.GetTransform().SetLocalPosition({1, 0, 0});
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    child.GetTransform().SetLocalPosition({0, 0, 2});
    // The parent's yaw turns the child's local (0, 0, 2) into (2, 0, 0), and its position adds (1,
    // 0, 0): x = 3.
    const glm::vec3 p = child.GetTransform().Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-5f); // yaw 90 turns +Z towards +X
    EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    // true keeps the world pose, so the local values have to be rewritten: without a parent they
    // equal the world ones, x 3 and yaw 90, instead of the old (0, 0, 2) and 0.
    child.SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(child.GetTransform().LocalEulerAngles().y, 90.0f, 1e-3f);
}

} // namespace
} // namespace tl
