// Restartable routine handles, ordered start-up hooks and the game speed.

#include "core/CustomCoroutine.h"
#include "core/StartAndAwakeQueue.h"
#include "core/TimescaleManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Steps an engine frame by frame and checks restartable routine handles, the rounds of start-up
// hooks and the clock's time scale. The handle tests share a fixture whose routine counts entries
// in runs and natural ends in completions, so a dropped run shows up as the gap between them. Each
// test that cares about notifications subscribes its own counter before starting the handle.
struct Owner : Component {};

struct HandleFixture : ::testing::Test {
    HandleFixture() { t.Frames(1); }
    Routine Wait(int frames) {
        ++runs;
        // With 0 frames the body never suspends, so completions rises before control returns to
        // the caller. A run stopped at the co_await never gets to the increment below.
        for (int i = 0; i < frames; ++i)
            co_await NextFrame{};
        ++completions;
    }
    // Declaration order matters: the engine must exist before the object, the object before its
    // component, and the component before the handle bound to it.
    test::TestEngine t;
    SceneObject& object = t.scene().CreateObject("O");
    Owner& owner = object.Add<Owner>();
    CustomCoroutine<int> handle{owner, [this](int n) { return Wait(n); }};
    int runs = 0, completions = 0, finished = 0;
};

TEST_F(HandleFixture, RestartDropsTheOldRunWithoutFinished) {
    handle.Finished().Add(nullptr, [this] { ++finished; });
    handle.Start(3);
    t.Frames(1);
    handle.Start(3);
    EXPECT_TRUE(handle.IsProcessing());
    // Five frames would be enough for both three-frame runs, so a single completion shows that the
    // first was dropped.
    t.Frames(5);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(handle.IsProcessing());
}

TEST_F(HandleFixture, StopIsSilentAndIdempotent) {
    handle.Finished().Add(nullptr, [this] { ++finished; });
    handle.Stop();
    handle.Start(2);
    handle.Stop();
    handle.Stop();
    EXPECT_FALSE(handle.IsProcessing());
    t.Frames(4);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(finished, 0);
}

TEST_F(HandleFixture, AnImmediateRunFinishesInsideStart) {
    handle.Finished().Add(nullptr, [this] { ++finished; });
    handle.Start(0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(handle.IsProcessing());
}

TEST_F(HandleFixture, SwitchedOffOwnerLeavesTheHandleProcessing) {
    handle.Start(3);
    // Switching the owner off halts the routine without ending it, so the handle stays busy until
    // Stop is called.
    object.SetActive(false);
    t.Frames(5);
    EXPECT_TRUE(handle.IsProcessing());
    EXPECT_EQ(completions, 0);
    object.SetActive(true);
    handle.Stop();
    EXPECT_FALSE(handle.IsProcessing());
}

std::vector<std::string> g_hooks;

struct Ordered : CustomBehaviour {
    explicit Ordered(std::string n) : name(std::move(n)) {}
    std::string name;
    void EarlyAwake() override { g_hooks.push_back(name + ".EarlyAwake"); }
    void LateAwake() override { g_hooks.push_back(name + ".LateAwake"); }
    void EarlyStart() override { g_hooks.push_back(name + ".EarlyStart"); }
    void LateStart() override { g_hooks.push_back(name + ".LateStart"); }
};

TEST(StartAndAwakeQueue, RunsEachRoundForAllIncludingInactiveOnes) {
    g_hooks.clear();
    test::TestEngine t;
    // Holding activation back lets all three objects exist before any hook runs, although the
    // queue is created last.
    t.scene().SuspendActivation();
    t.scene().CreateObject("A").Add<Ordered>("a");
    SceneObject& off = t.scene().CreateObject("B");
    off.SetActive(false);
    off.Add<Ordered>("b");
    t.scene().CreateObject("Q").Add<StartAndAwakeQueue>();
    t.scene().ResumeActivation();
    t.Frames(1);
    EXPECT_EQ(g_hooks,
              (std::vector<std::string>{"a.EarlyAwake", "b.EarlyAwake", "a.LateAwake", "b.LateAwake",
                                        "a.EarlyStart", "b.EarlyStart", "a.LateStart", "b.LateStart"}));
}

TEST(TimescaleManager, KeysPickSpeedsLowestWinsAndPauseHoldsUntilUnpause) {
    test::TestEngine t;
    TimescaleManager& m = t.scene().CreateObject("Speed").Add<TimescaleManager>();
    Clock& clock = t.engine.Time();
    InputState& input = t.engine.Input();
    t.Frames(1);
    EXPECT_EQ(clock.TimeScale(), 1.0f);
    EXPECT_FALSE(m.Paused());

    struct Case {
        std::vector<Key> held;
        float expected;
    };
    // The cases share one clock, so order counts: the empty case keeps the 1.5 set before it, and
    // holding 4 with 1 gives the slower 0.3.
    const Case cases[] = {
        {{Key::Num3}, 1.5f}, {{}, 1.5f}, {{Key::Num4, Key::Num1}, 0.3f}, {{Key::Num2}, 1.0f}};
    for (const Case& c : cases) {
        for (Key k : c.held)
            input.SetKey(k, true);
        t.Frames(1);
        for (Key k : c.held)
            input.SetKey(k, false);
        EXPECT_EQ(clock.TimeScale(), c.expected);
    }
    m.Pause();
    // A key pressed during the pause leaves the scale at 0 but is remembered, so Unpause gives 3.0
    // and not the earlier 1.0.
    input.SetKey(Key::Num4, true);
    t.Frames(2);
    input.SetKey(Key::Num4, false);
    EXPECT_EQ(clock.TimeScale(), 0.0f);
    m.Unpause();
    EXPECT_EQ(clock.TimeScale(), 3.0f);
}

} // namespace
} // namespace tl
