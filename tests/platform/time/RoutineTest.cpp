// Routines stepped by the real frame loop: waits, nesting, restart, stop, and the rule that
// switching the owner's object off ends its runs.

#include "platform/scene/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

// It adds nothing of its own; the tests need only a component that can start and stop routines.
struct Owner : Component {};

// `t` must stay the first member: `object` and `owner` are references into its scene and are
// initialised from it in declaration order.
struct RoutineFixture : ::testing::Test {
    test::TestEngine t;
    SceneObject& object = t.scene().CreateObject("Owner");
    Owner& owner = object.Add<Owner>();
    std::vector<std::string> log;

    uint64_t Frame() const { return t.engine.Time().Frame(); }
    // The frame number is part of each entry, so comparing the log checks both the order of the
    // steps and the frame in which each one ran.
    void Mark(const std::string& what) { log.push_back(what + "@" + std::to_string(Frame())); }
};

TEST_F(RoutineFixture, BodyRunsToFirstWaitInsideStart) {
    t.Frames(1);
    // The captures live in the lambda object, not in the coroutine's own frame. The lambda is
    // therefore kept in a local that outlives every resume; calling a temporary lambda here would
    // leave `this` dangling after the first wait.
    auto body = [this]() -> Routine {
        Mark("a");
        co_await NextFrame{};
        Mark("b");
    };
    owner.StartRoutine(body());
    // The single frame run above is number 0, and the body reaches its first wait before
    // StartRoutine returns. That is why "a" is logged without another frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a@0"}));
    t.Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a@0", "b@1"}));
}

TEST_F(RoutineFixture, ZeroWaitsLastOneFrame) {
    t.Frames(1);
    auto body = [this]() -> Routine {
        co_await GameSeconds{0};
        Mark("game");
        co_await RealSeconds{0};
        Mark("real");
    };
    owner.StartRoutine(body());
    t.Frames(2);
    // A wait of zero still gives up the current frame: started in frame 0, the first wait ends in
    // frame 1 and the second in frame 2.
    EXPECT_EQ(log, (std::vector<std::string>{"game@1", "real@2"}));
}

TEST_F(RoutineFixture, GameWaitFreezesAtTimeScaleZeroRealWaitDoesNot) {
    t.Frames(1);
    t.engine.Time().SetTimeScale(0.0f);
    auto game = [this]() -> Routine {
        co_await GameSeconds{0.1};
        Mark("game");
    };
    auto real = [this]() -> Routine {
        co_await RealSeconds{0.1};
        Mark("real");
    };
    owner.StartRoutine(game());
    owner.StartRoutine(real());
    t.Frames(30);
    // 0.1 seconds takes six frames here. The real wait ends in frame 6 although the time scale is
    // zero.
    EXPECT_EQ(log, (std::vector<std::string>{"real@6"}));
    t.engine.Time().SetTimeScale(1.0f);
    t.Frames(10);
    ASSERT_EQ(log.size(), 2u);
    // Frames 1 to 30 pass with game time standing still and add nothing to the wait. The six
    // frames it needs are 31 to 36.
    EXPECT_EQ(log[1], "game@36");
}

TEST_F(RoutineFixture, NestedChildResumesParentInTheFrameItEnds) {
    t.Frames(1);
    auto child = [this]() -> Routine {
        Mark("child start");
        co_await NextFrame{};
        co_await NextFrame{};
        Mark("child end");
    };
    // `child` is captured by copy, so the parent's lambda holds the closure that both child runs
    // use.
    auto parent = [this, child]() -> Routine {
        Mark("parent start");
        co_await child();
        Mark("parent resumed");
        co_await child(); // a second child, run fresh
        Mark("parent end");
    };
    RoutineId id = owner.StartRoutine(parent());
    t.Frames(5);
    // Neither hand-over costs a frame. The first child waits twice and ends in frame 2, where the
    // parent resumes and starts the second child; that one ends in frame 4 together with the
    // parent.
    EXPECT_EQ(log,
              (std::vector<std::string>{"parent start@0", "child start@0", "child end@2", "parent resumed@2",
                                        "child start@2", "child end@4", "parent end@4"}));
    EXPECT_FALSE(owner.IsRoutineRunning(id));
}

// Children that end without waiting hand back to their parent within the same step, however many
// follow one another and however deep they nest: the hand-overs must not pile up on the stack.
TEST_F(RoutineFixture, ChildrenEndingAtOnceGoOnInTheSameStepAtAnyCount) {
    t.Frames(1);
    int ended = 0;
    auto instant = [&]() -> Routine {
        ++ended;
        co_return;
    };
    auto nested = [&, instant]() -> Routine { co_await instant(); };
    auto parent = [&, instant, nested]() -> Routine {
        for (int i = 0; i < 200000; ++i)
            co_await instant();
        co_await NextFrame{};
        for (int i = 0; i < 200000; ++i)
            co_await nested();
        Mark("parent end");
    };
    RoutineId id = owner.StartRoutine(parent());
    // The whole first batch has run inside StartRoutine, before any frame passes. The single frame
    // that follows runs the second batch, where each round goes through two levels of children.
    EXPECT_EQ(ended, 200000);
    t.Frames(1);
    EXPECT_EQ(ended, 400000);
    EXPECT_EQ(log, (std::vector<std::string>{"parent end@1"}));
    EXPECT_FALSE(owner.IsRoutineRunning(id));
}

TEST_F(RoutineFixture, StopEndsTheRunAndItsChildren) {
    t.Frames(1);
    int childSteps = 0;
    auto child = [&]() -> Routine {
        for (;;) {
            ++childSteps;
            co_await NextFrame{};
        }
    };
    auto parent = [&]() -> Routine { co_await child(); };
    // Only the parent's id is known to the caller. Stopping it must also end the child, which is
    // the one that is actually waiting.
    RoutineId id = owner.StartRoutine(parent());
    t.Frames(3);
    owner.StopRoutine(id);
    const int seen = childSteps;
    t.Frames(3);
    EXPECT_EQ(childSteps, seen);
    EXPECT_FALSE(owner.IsRoutineRunning(id));
    owner.StopRoutine(id); // stale id: nothing happens
}

TEST_F(RoutineFixture, SwitchingTheObjectOffEndsRunsDisablingTheComponentDoesNot) {
    t.Frames(1);
    int steps = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    RoutineId id = owner.StartRoutine(loop());
    owner.SetEnabled(false);
    t.Frames(2);
    // One step ran inside StartRoutine and one in each of the two frames, even though the
    // component was disabled before them.
    EXPECT_EQ(steps, 3);
    EXPECT_TRUE(owner.IsRoutineRunning(id));
    object.SetActive(false);
    t.Frames(2);
    EXPECT_EQ(steps, 3);
    EXPECT_FALSE(owner.IsRoutineRunning(id));
    object.SetActive(true);
    t.Frames(2);
    EXPECT_EQ(steps, 3); // nothing restarts it
}

TEST_F(RoutineFixture, ARunMayStopItselfAndStartAnother) {
    t.Frames(1);
    RoutineId self;
    int after = 0;
    auto second = [this]() -> Routine {
        Mark("second");
        co_return;
    };
    auto first = [&, second]() -> Routine {
        // This wait is needed: the body runs up to it inside StartRoutine, before `self` has been
        // assigned. After it, `self` holds the id of this run.
        co_await NextFrame{};
        // Stopping itself does not cut the body off at once. It carries on to its next wait, which
        // is why the line below can still start `second`, and that one finishes within the call in
        // frame 1.
        owner.StopRoutine(self);
        owner.StartRoutine(second());
        co_await NextFrame{}; // never resumes
        ++after;
    };
    self = owner.StartRoutine(first());
    t.Frames(4);
    EXPECT_EQ(log, (std::vector<std::string>{"second@1"}));
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(owner.IsRoutineRunning(self));
}

TEST_F(RoutineFixture, DestroyingTheOwnerEndsItsRuns) {
    t.Frames(1);
    int steps = 0;
    auto loop = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await NextFrame{};
        }
    };
    owner.StartRoutine(loop());
    t.scene().Destroy(object);
    t.Frames(3);
    // One step comes from StartRoutine and one from the first of the three frames.
    EXPECT_EQ(steps, 2); // the frame of the destroy still steps it
    EXPECT_EQ(t.scene().Routines().RunningCount(), 0u);
}

} // namespace
} // namespace tl
