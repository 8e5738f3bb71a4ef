/*
 * Drives AnimatorState through small controllers and checks event firing, transitions, cross
 * fades, time scaling and pose sampling. The controllers come from JSON text, from a fixture file
 * or, for values a loader would refuse, straight from constructors. A test sets parameters or
 * calls Play, advances time with Update, then reads the events, pose, clip info and current state
 * that the update left behind. Order matters: an event list covers the latest Update alone, so it
 * has to be read before the next one, and a transition starts at the end of the update that takes
 * it.
 */
#include "platform/animation/AnimatorState.h"

#include "ControllerText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tl {
namespace {

using test::ControllerFromText;

// TRAPLINE_FIXTURES has to be defined by the build as a string. The trailing slash lets tests
// append a bare file name.
const std::string FIXTURES = std::string(TRAPLINE_FIXTURES) + "/animation/";

// Builds one state with one clip, one event "M" and no transitions, so playback time alone decides
// what fires. std::to_string writes six decimals: 0.01 survives as 0.010000, but a length below
// half a millionth would turn into zero.
std::string OneEventController(bool loop, float eventTime, float length = 1.0f) {
    return R"({"clips": [{"name": "C", "length": )" + std::to_string(length) + R"(, "loop": )" +
           (loop ? "true" : "false") + R"(, "events": [{"time": )" + std::to_string(eventTime) +
           R"(, "method": "M"}]}], "states": [{"name": "S", "clip": "C"}]})";
}

// The index returned is the one that Pose(), RestPose() and SetRestPose() take, and it belongs to
// this controller's node order. Look nodes up by path like this, not by a fixed number, because
// adding a track to the JSON may move them.
size_t FindNode(const AnimatorController& c, std::string_view path) {
    for (size_t i = 0; i < c.NodePaths().size(); ++i)
        if (c.NodePaths()[i] == path) return i;
    // ADD_FAILURE marks the test failed but carries on, which a function returning a value needs:
    // the fatal gtest macros work only in functions returning void. The caller then goes on with
    // node 0.
    ADD_FAILURE() << "no pose node " << path;
    return 0;
}

TEST(AnimatorState, EventsFireOncePerCrossing) {
    // Eight quarters make 2 s on a 1 s clip. A quarter is exact in binary, so the steps land
    // exactly on 0.5, 1 and 2 and the counts below don't depend on rounding.
    const std::vector<float> quarters(8, 0.25f);
    struct Case {
        const char* name;
        bool loop;
        float eventTime;
        std::vector<float> steps;
        int expected;
    };
    // The counts follow from one rule: a step includes the time it ends on but not the time it
    // starts from, except that the very first moving step also includes its start. For a start
    // event over the quarters that gives 0, 1 and 2, so 3; an end event gets 1 and 2, so 2. A
    // single step of 3.5 s passes a middle event at 0.5, 1.5, 2.5 and 3.5, so 4.
    const Case cases[] = {
        {"start event fires in the first update", true, 0.0f, {0.25f}, 1},
        {"start event fires once per loop (0, 1, 2)", true, 0.0f, quarters, 3},
        {"middle event fires once per loop", true, 0.5f, quarters, 2},
        {"end event does not fire at the start", true, 1.0f, {0.25f}, 0},
        {"end event fires at each loop end", true, 1.0f, quarters, 2},
        {"one long step crossing loops fires each", true, 0.5f, {3.5f}, 4},
        {"one long step crossing loops fires each start", true, 0.0f, {3.5f}, 4},
        {"a clip that does not loop fires once", false, 0.5f, {0.4f, 0.4f, 0.4f, 5.0f}, 1},
        {"start of a clip that does not loop fires once", false, 0.0f, {0.1f, 0.1f}, 1},
        {"end of a clip that does not loop fires when reached", false, 1.0f, {0.6f, 0.6f, 0.6f}, 1},
        {"no time passing fires nothing", true, 0.0f, {0.0f, 0.0f}, 0},
        {"the start still counts after zero steps", true, 0.0f, {0.0f, 0.1f}, 1},
    };
    for (const Case& c : cases) {
        AnimatorState state(ControllerFromText(OneEventController(c.loop, c.eventTime)));
        int fired = 0;
        for (float dt : c.steps) {
            state.Update(dt);
            // Summing after each step works because Update replaces the previous list. Reading it
            // once after the loop would see the last step's events alone.
            fired += static_cast<int>(state.Events().size());
        }
        EXPECT_EQ(fired, c.expected) << c.name;
    }
}

TEST(AnimatorState, EventsStayOncePerLoopOverManyOddSteps) {
    // 1/60 is not exact in binary: loop ends fall between steps and on them by rounding.
    for (float eventTime : {0.0f, 0.3f, 0.7f}) {
        // 6000 steps of 1/60 s are about 100 s, or some 142.9 loops of the 0.7 s clip. An event
        // lost or doubled at loop ends now and then would add up to far more than the tolerance of
        // one.
        AnimatorState state(ControllerFromText(OneEventController(true, eventTime, 0.7f)));
        int fired = 0;
        for (int i = 0; i < 6000; ++i) {
            state.Update(1.0f / 60.0f);
            fired += static_cast<int>(state.Events().size());
        }
        // Normalised time keeps the finished loops in its whole part, so it doubles as a loop
        // counter here.
        const double loops = state.CurrentNormalisedTime();
        // An event first occurs at eventTime / 0.7 loops and once per loop after that, hence the
        // floor plus one. For 0.3 that is floor(142.86 - 0.43) + 1 = 143. The 1e-9 keeps a
        // quotient a hair below a whole number from losing an occurrence.
        const double occurrences = std::floor(loops - eventTime / 0.7f + 1e-9) + 1.0;
        EXPECT_NEAR(fired, occurrences, 1.0) << eventTime; // the last may sit on the final step by rounding
        // The expected count comes from the state's own clock, so a clock that stalled would agree
        // with itself. This fixed lower bound catches that; the smallest count, for the event at
        // 0.7, is about 142.
        EXPECT_GT(fired, 140) << eventTime;
    }
}

TEST(AnimatorState, FastLoopsFillTheEventBufferAndCountTheRest) {
    AnimatorState state(ControllerFromText(OneEventController(true, 0.0f, 0.01f)));
    // One second crosses about a hundred ends of the 0.01 s clip, more start events than the
    // buffer holds. The surplus has to be counted, not written past the limit or lost without a
    // trace.
    state.Update(1.0f);
    EXPECT_EQ(state.Events().size(), AnimatorState::MAX_EVENTS_PER_UPDATE);
    EXPECT_GT(state.DroppedEvents(), 0u);
    // A step of 0.001 s can cross at most one loop end, so nothing overflows. The zero shows that
    // the dropped count is per update and not a running total.
    state.Update(0.001f);
    EXPECT_EQ(state.DroppedEvents(), 0u);
}

// Values past what the loader accepts (a controller built in code, or a speed parameter set at
// run time) must still leave each update a bounded amount of work: these once looped for ever
// over the clip's loops. The events that do fire keep their order.
TEST(AnimatorState, HugeJumpsInTimeStayBoundedAndInOrder) {
    struct Case {
        const char* name;
        float stateSpeed;
        float clipLength;
        float speedParameter;
    };
    // 3e38 is just below the largest float, about 3.4e38, so the product of two such speeds
    // overflows to infinity if worked out in float. With a length of 1e-30 a normal frame spans
    // over 1e28 loops, which is why work can't be allowed to grow with the number of loops
    // crossed.
    const Case cases[] = {
        {"a state speed of 3e38", 3e38f, 1.0f, 1.0f},
        {"a clip length of 1e-30", 1.0f, 1e-30f, 1.0f},
        {"a speed parameter of 3e38 (a speed upgrade)", 1.0f, 1.0f, 3e38f},
        {"both speeds at 3e38", 3e38f, 1.0f, 3e38f},
        {"backwards at -3e38", -3e38f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        // One event sits at each end of the clip, so playing in order in either direction has to
        // alternate A and B. Two equal neighbours in the list therefore mean a missing or
        // misplaced event.
        std::vector<AnimationEvent> events(2);
        events[0].time = 0.0f;
        events[0].method = "A";
        events[1].time = c.clipLength;
        events[1].method = "B";
        auto clip = std::make_shared<AnimationClip>("C", c.clipLength, 30.0f, true,
                                                    std::vector<AnimationTrack>{}, std::move(events));
        AnimatorControllerState s;
        s.name = "S";
        s.clip = 0;
        s.speed = c.stateSpeed;
        // An index into the parameter list passed to the controller, where "Speed" is the sole
        // entry. Its default of 1 leaves the state's speed as it is until SetFloat changes it.
        s.speedParameter = 0;
        AnimatorParameter speed;
        speed.name = "Speed";
        speed.defaultFloat = 1.0f;
        AnimatorState state(std::make_shared<AnimatorController>(
            "T", std::vector<std::shared_ptr<const AnimationClip>>{clip},
            std::vector<AnimatorParameter>{speed}, std::vector<AnimatorControllerState>{s},
            std::vector<AnimatorTransition>{}, 0));
        state.SetFloat("Speed", c.speedParameter);
        // Running for ten seconds, not one frame, also tests updates that start from the enormous
        // or non-finite time an earlier frame may have left.
        for (int frame = 0; frame < 600; ++frame) {
            state.Update(1.0f / 60.0f);
            ASSERT_LE(state.Events().size(), AnimatorState::MAX_EVENTS_PER_UPDATE) << c.name;
            const auto hits = state.Events();
            // Starts at the second hit, so an update with no hit or one passes. The test asks for
            // order and a bound here, not for a certain number of events.
            for (size_t i = 1; i < hits.size(); ++i)
                ASSERT_NE(hits[i].event->method, hits[i - 1].event->method) << c.name << ", frame " << frame;
        }
    }
}

// Parameter p of the given type; A goes to B when the condition holds.
std::string ConditionController(const char* type, const char* condition) {
    // The condition is pasted in as it stands, so it must be a complete JSON object. Neither state
    // has a clip and the transition has no exit time, which leaves the condition as the one thing
    // that decides.
    return std::string(R"({"parameters": [{"name": "p", "type": ")") + type +
           R"("}], "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [)" + condition +
           R"(]}]}, {"name": "B"}]})";
}

TEST(AnimatorState, ConditionsDecideTransitions) {
    struct Case {
        const char* type;
        const char* condition;
        // Runs once, before the single Update. An empty function tests the parameter's default.
        std::function<void(AnimatorState&)> set;
        bool fires;
    };
    // The comparisons are strict: 0.5 is neither above nor below 0.5, and since 0.5 is exact in
    // binary those rows test the boundary itself. An int condition without "op" means equality, a
    // trigger needs no value, and a bool nobody set reads as false, so the row wanting false fires
    // untouched.
    const Case cases[] = {
        {"trigger", R"({"param": "p"})", [](AnimatorState&) {}, false},
        {"trigger", R"({"param": "p"})", [](AnimatorState& s) { s.SetTrigger("p"); }, true},
        {"bool", R"({"param": "p", "value": true})", [](AnimatorState& s) { s.SetBool("p", true); }, true},
        {"bool", R"({"param": "p", "value": true})", [](AnimatorState&) {}, false},
        {"bool", R"({"param": "p", "value": false})", [](AnimatorState&) {}, true},
        {"float", R"({"param": "p", "op": ">", "value": 0.5})",
         [](AnimatorState& s) { s.SetFloat("p", 0.6f); }, true},
        {"float", R"({"param": "p", "op": ">", "value": 0.5})",
         [](AnimatorState& s) { s.SetFloat("p", 0.5f); }, false},
        {"float", R"({"param": "p", "op": "<", "value": 0.5})",
         [](AnimatorState& s) { s.SetFloat("p", 0.4f); }, true},
        {"float", R"({"param": "p", "op": "<", "value": 0.5})",
         [](AnimatorState& s) { s.SetFloat("p", 0.5f); }, false},
        {"int", R"({"param": "p", "value": 2})", [](AnimatorState& s) { s.SetInteger("p", 2); }, true},
        {"int", R"({"param": "p", "op": "==", "value": 2})", [](AnimatorState& s) { s.SetInteger("p", 3); },
         false},
        {"int", R"({"param": "p", "op": "!=", "value": 2})", [](AnimatorState& s) { s.SetInteger("p", 3); },
         true},
        {"int", R"({"param": "p", "op": ">", "value": 2})", [](AnimatorState& s) { s.SetInteger("p", 2); },
         false},
        {"int", R"({"param": "p", "op": "<", "value": 2})", [](AnimatorState& s) { s.SetInteger("p", 1); },
         true},
    };
    for (const Case& c : cases) {
        AnimatorState state(ControllerFromText(ConditionController(c.type, c.condition)));
        c.set(state);
        // The step must be longer than zero, because an update in which no time passes takes no
        // transition.
        state.Update(0.1f);
        // Compares two truth values, so a row with fires false fails if B is reached and a row
        // with fires true fails if it isn't.
        EXPECT_EQ(state.CurrentState() == state.Controller().FindState("B"), c.fires)
            << c.type << " " << c.condition;
    }
}

TEST(AnimatorState, SettersRejectUnknownNamesAndOtherTypes) {
    AnimatorState state(
        ControllerFromText(ConditionController("float", R"({"param": "p", "op": ">", "value": 1})")));
    // A setter reports an unknown name or a parameter of another type by returning false. There is
    // no conversion: an int is not accepted for the float "p".
    EXPECT_FALSE(state.SetFloat("q", 1.0f));
    EXPECT_FALSE(state.SetInteger("p", 1));
    EXPECT_FALSE(state.SetTrigger("p"));
    EXPECT_TRUE(state.SetFloat("p", 2.5f));
    EXPECT_FLOAT_EQ(state.GetFloat("p"), 2.5f);
    // Reading through the wrong type gives 0, not 2.5 cut down to 2.
    EXPECT_EQ(state.GetInteger("p"), 0);
}

TEST(AnimatorState, TriggersAreConsumedOnlyByTheTransitionThatUsesThem) {
    const auto controller = ControllerFromText(R"({
        "parameters": [{"name": "t", "type": "trigger"}, {"name": "u", "type": "trigger"},
                       {"name": "b", "type": "bool"}],
        "states": [
            {"name": "A", "transitions": [
                {"to": "B", "conditions": [{"param": "t"}, {"param": "b", "value": true}]},
                {"to": "C", "conditions": [{"param": "t"}]}]},
            {"name": "B"}, {"name": "C"}]})");
    // A's transitions are tried in the order listed. The first needs both t and b, and b is false,
    // so it fails after seeing t set. It must leave t alone, or the second transition to C would
    // find it already used up.
    AnimatorState state(controller);
    state.SetTrigger("t");
    state.SetTrigger("u");
    state.Update(0.1f);
    EXPECT_EQ(state.CurrentState(), controller->FindState("C"));
    // GetBool on a trigger tells whether it is still pending. The transition taken clears t, while
    // u, which no condition mentions, stays set.
    EXPECT_FALSE(state.GetBool("t"));
    EXPECT_TRUE(state.GetBool("u"));
}

TEST(AnimatorState, TriggerWaitsForTheExitTime) {
    const auto controller = ControllerFromText(R"({
        "clips": [{"name": "L", "length": 1, "loop": true}],
        "parameters": [{"name": "t", "type": "trigger"}],
        "states": [{"name": "A", "clip": "L", "transitions": [{"to": "B", "exitTime": 0.5, "conditions": [{"param": "t"}]}]},
                   {"name": "B"}]})");
    AnimatorState state(controller);
    state.SetTrigger("t");
    state.Update(0.2f);
    state.Update(0.2f);
    // At 0.4 the trigger is set but the exit time isn't reached. Both must hold in one update, and
    // until then the trigger has to stay pending or it would be gone when 0.5 comes.
    EXPECT_EQ(state.CurrentState(), controller->FindState("A"));
    EXPECT_TRUE(state.GetBool("t"));
    state.Update(0.2f); // 0.4 -> 0.6 crosses 0.5
    EXPECT_EQ(state.CurrentState(), controller->FindState("B"));
    EXPECT_FALSE(state.GetBool("t"));
}

TEST(AnimatorState, ExitTimeFiresInTheUpdateThatReachesIt) {
    struct Case {
        const char* name;
        bool loop;
        float exitTime;
        int setGoAtStep;  // -1: no condition
        int expectedStep; // the update (1-based) after which the state is B; 0: never within 12
    };
    // With steps of 0.25, 0.5 is reached in step 2. If "go" comes in step 3 that chance has
    // passed, and the next one is 1.5 in step 6, because an exit time below one comes round again
    // on each loop. An exit time of 1.5 is a single moment, also in step 6; with "go" set in step
    // 7 it is missed for good.
    const Case cases[] = {
        {"half way", true, 0.5f, -1, 2},
        {"missed while the condition is false, taken on the next loop", true, 0.5f, 3, 6},
        {"the end of a clip that does not loop", false, 1.0f, -1, 4},
        {"above one on a looping clip: once, after that many loops", true, 1.5f, -1, 6},
        {"above one, missed, never again", true, 1.5f, 7, 0},
    };
    for (const Case& c : cases) {
        // The leading comma belongs to the JSON, since this text follows the exitTime value
        // directly. An empty string leaves a transition that time alone can take.
        const std::string conditions =
            c.setGoAtStep >= 0 ? R"(, "conditions": [{"param": "go", "value": true}])" : "";
        const auto controller = ControllerFromText(
            std::string(R"({"clips": [{"name": "L", "length": 1, "loop": )") + (c.loop ? "true" : "false") +
            R"(}], "parameters": [{"name": "go", "type": "bool"}], "states": [{"name": "A", "clip": "L",
               "transitions": [{"to": "B", "exitTime": )" +
            std::to_string(c.exitTime) + conditions + R"(}]}, {"name": "B"}]})");
        AnimatorState state(controller);
        int reached = 0;
        for (int step = 1; step <= 12 && reached == 0; ++step) {
            // Set before this step's Update, so the condition already holds for the stretch of
            // time the step covers.
            if (step == c.setGoAtStep) state.SetBool("go", true);
            state.Update(0.25f);
            if (state.CurrentState() == controller->FindState("B")) reached = step;
        }
        EXPECT_EQ(reached, c.expectedStep) << c.name;
    }
}

// Both clips move X but OnlyA is animated by ClipA alone, so a fade has to mix clip with clip on
// one node and clip with rest value on the other. Lengths and frame rates differ so that clip info
// taken from the wrong clip shows up. Several tests share this text and rely on its numbers.
const char* FADE_CONTROLLER = R"({
    "clips": [
        {"name": "ClipA", "length": 1, "loop": true, "frameRate": 24, "tracks": [
            {"path": "X", "position": [[0, 0, 0, 0]], "active": [[0, false]]},
            {"path": "OnlyA", "position": [[0, 2, 0, 0]]}]},
        {"name": "ClipB", "length": 2, "loop": true, "frameRate": 60, "tracks": [
            {"path": "X", "position": [[0, 4, 0, 0]]}]}],
    "parameters": [{"name": "go", "type": "trigger"}],
    "states": [
        {"name": "A", "clip": "ClipA", "transitions": [{"to": "B", "duration": 0.4, "conditions": [{"param": "go"}]}]},
        {"name": "B", "clip": "ClipB"}]})";

TEST(AnimatorState, CrossFadeBlendsWeightsOverItsDuration) {
    const auto controller = ControllerFromText(FADE_CONTROLLER);
    AnimatorState state(controller);
    const size_t x = FindNode(*controller, "X");
    const size_t onlyA = FindNode(*controller, "OnlyA");
    // The rest value 5 differs from the 2 that ClipA gives OnlyA, so a blend towards rest can be
    // told from one towards zero or one that holds A's value.
    NodePose rest;
    rest.position = {5, 0, 0};
    state.SetRestPose(onlyA, rest);

    state.SetTrigger("go");
    state.Update(0.1f); // the fade starts at the end of this update: still all A
    EXPECT_TRUE(state.IsInTransition());
    EXPECT_FLOAT_EQ(state.Pose()[x].position.x, 0.0f);

    struct Step {
        float dt;
        float weightB;
        float x;     // 0 in A, 4 in B
        float onlyA; // 2 in A, the rest value 5 where B does not animate it
        bool active; // A keys it off, B leaves it at the rest value (on)
    };
    // The weight of B is the time faded over the duration: 0.1 / 0.4 = 0.25, then 0.3 / 0.4 =
    // 0.75. At 0.25, X is 0.75 * 0 + 0.25 * 4 = 1 and OnlyA is 0.75 * 2 + 0.25 * 5 = 2.75. An
    // on/off value can't be mixed, so it follows the side with the larger weight: A's off at 0.25,
    // the rest value at 0.75.
    const Step steps[] = {{0.1f, 0.25f, 1.0f, 2.75f, false}, {0.2f, 0.75f, 3.0f, 4.25f, true}};
    for (const Step& s : steps) {
        state.Update(s.dt);
        const AnimatorClipInfo current = state.CurrentClipInfo();
        const AnimatorClipInfo previous = state.PreviousClipInfo();
        EXPECT_EQ(current.clipName, "ClipB");
        EXPECT_EQ(previous.clipName, "ClipA");
        EXPECT_NEAR(current.weight, s.weightB, 1e-5f);
        EXPECT_NEAR(previous.weight, 1.0f - s.weightB, 1e-5f);
        EXPECT_NEAR(state.Pose()[x].position.x, s.x, 1e-5f);
        EXPECT_NEAR(state.Pose()[onlyA].position.x, s.onlyA, 1e-5f);
        EXPECT_EQ(state.Pose()[x].active, s.active);
    }
    // Brings the fade to 0.5, past its 0.4. The surplus must not push the weight above 1, and the
    // previous clip is gone from then on.
    state.Update(0.2f);
    EXPECT_FALSE(state.IsInTransition());
    EXPECT_FALSE(state.PreviousClipInfo().valid);
    EXPECT_FLOAT_EQ(state.CurrentClipInfo().weight, 1.0f);
    EXPECT_FLOAT_EQ(state.Pose()[x].position.x, 4.0f);
    EXPECT_FLOAT_EQ(state.Pose()[onlyA].position.x, 5.0f);
    // B ran during the whole fade and after: 0.5 s of a 2 s clip.
    EXPECT_NEAR(state.CurrentNormalisedTime(), 0.25f, 1e-5f);
}

TEST(AnimatorState, EventsOfTheStateFadingOutStillFire) {
    const auto controller = ControllerFromText(R"({
        "clips": [{"name": "A", "length": 1, "loop": true, "events": [{"time": 0.9, "method": "LateA"}]},
                  {"name": "B", "length": 1, "events": [{"time": 0.05, "method": "EarlyB"}]}],
        "parameters": [{"name": "go", "type": "trigger"}],
        "states": [{"name": "A", "clip": "A", "transitions": [{"to": "B", "duration": 0.5, "conditions": [{"param": "go"}]}]},
                   {"name": "B", "clip": "B"}]})");
    AnimatorState state(controller);
    state.Update(0.5f);
    // Set after the first update so that the fade starts with A at 0.6, before its event at 0.9. A
    // fade that began any later than 0.9 would miss what is tested.
    state.SetTrigger("go");
    state.Update(0.1f);
    state.Update(0.3f); // A 0.6 -> 0.9, B 0 -> 0.3
    // Fatal on a mismatch, because the lines below index the list. Hits of the state fading out
    // come before those of the new state, and fadingOut lets a listener tell them apart.
    ASSERT_EQ(state.Events().size(), 2u);
    EXPECT_EQ(state.Events()[0].event->method, "LateA");
    EXPECT_TRUE(state.Events()[0].fadingOut);
    EXPECT_EQ(state.Events()[1].event->method, "EarlyB");
    EXPECT_FALSE(state.Events()[1].fadingOut);
}

// Whether time alone may take a transition decides whether several steps go at once; an exit
// time on a transition from any state counts for every state.
TEST(AnimatorState, TimedExitCountsTheStatesOwnAndAnyStateTransitions) {
    struct Case {
        const char* name;
        const char* anyState;
        bool a, b, c; // expected for states A (own exit time), B (own, without), C (none)
    };
    // An any-state transition without an exit time adds nothing, so the states' own transitions
    // decide. One with an exit time makes the answer true everywhere, even in C, which is that
    // transition's own target.
    const Case cases[] = {
        {"no any-state transitions", "[]", true, false, false},
        {"any-state without an exit time", R"([{"to": "C", "conditions": [{"param": "t"}]}])", true, false,
         false},
        {"any-state with an exit time", R"([{"to": "C", "exitTime": 0.5}])", true, true, true},
    };
    for (const Case& c : cases) {
        const auto controller = ControllerFromText(std::string(R"({
            "parameters": [{"name": "t", "type": "trigger"}],
            "clips": [{"name": "L", "length": 1, "loop": true}],
            "states": [{"name": "A", "clip": "L", "transitions": [{"to": "B", "exitTime": 0.5}]},
                       {"name": "B", "clip": "L", "transitions": [{"to": "A", "conditions": [{"param": "t"}]}]},
                       {"name": "C", "clip": "L"}],
            "anyState": )") + c.anyState + "}");
        AnimatorState state(controller);
        const bool expected[] = {c.a, c.b, c.c};
        const char* names[] = {"A", "B", "C"};
        for (int i = 0; i < 3; ++i) {
            // Play moves to the state at once, so HasTimedExit can be asked without an Update in
            // between. An Update could itself take a transition and leave the state under test.
            ASSERT_TRUE(state.Play(names[i])) << c.name;
            EXPECT_EQ(state.HasTimedExit(), expected[i]) << c.name << ", state " << names[i];
        }
    }
}

// A looping clip's time is wrapped every frame: it must be the library remainder's bits exactly,
// for times on and either side of loop ends, far into a run, and for lengths a float holds.
TEST(AnimatorState, LoopRemainderIsTheLibraryRemainderToTheBit) {
    // Values such as 0.8 and 1/3 have no exact binary form, so multiples of them get rounded and
    // the remainder near a loop end becomes sensitive to the last bit.
    const float lengths[] = {0.8f, 1.0f, 1.0f / 3.0f, 0.0333333f, 2.5f, 7.0f / 9.0f};
    // A fixed seed gives the same times in each run, so a failure can be repeated. The
    // multiplication is meant to wrap, which is well defined for unsigned integers.
    uint64_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 6364136223846793005ull + 1442695040888963407ull;
        // The shift keeps the top 53 bits, as many as a double holds exactly, and the divisor is 2
        // to the power 53. The result can be 0 but not 1.
        return static_cast<double>(seed >> 11) / 9007199254740992.0; // [0, 1)
    };
    for (const float f : lengths) {
        const double length = f;
        std::vector<double> times = {0.0,     length, 2.0 * length, 3.0 * length, 1e6 * length, -0.5,
                                     -length, 1e300,  INFINITY,     -INFINITY,    NAN};
        for (int k = 1; k < 2000; ++k) {
            const double end = k * length;
            // Tests a loop end and the closest doubles on both sides of it. Here a quotient
            // rounded the wrong way is off by a whole loop: the remainder jumps between almost
            // nothing and almost the full length.
            times.insert(times.end(), {end, std::nextafter(end, 0.0), std::nextafter(end, INFINITY)});
        }
        // The random exponent runs from -3 up to 6, which spreads the times over many magnitudes
        // instead of crowding them near the largest.
        for (int k = 0; k < 20000; ++k)
            times.push_back(next() * std::pow(10.0, next() * 9.0 - 3.0)); // up to a billion seconds
        // Adding 1/60 again and again gathers rounding error, giving times that a direct product i
        // / 60 would not produce.
        double dt = 0.0; // and a frame clock as one adds it up
        for (int k = 0; k < 5000; ++k)
            times.push_back(dt += 1.0 / 60.0);
        for (const double t : times) {
            const double expected = std::fmod(t, length);
            const double actual = AnimatorState::LoopRemainder(t, length);
            // fmod gives NaN for infinite or NaN times. NaN isn't equal to itself, so the
            // comparison below would fail even on a correct result.
            if (std::isnan(expected)) {
                EXPECT_TRUE(std::isnan(actual)) << "time " << t << " length " << length;
                continue;
            }
            // Equality treats 0.0 and -0.0 as the same, so the sign is compared on its own. It
            // matters for a time of -length, whose remainder is -0.0.
            EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << "time " << t << " length " << length;
            // Fatal, since tens of thousands of times are tried and one broken rule could flood
            // the log. Hexadecimal output shows the exact bits, which decimal digits could hide.
            ASSERT_EQ(actual, expected) << std::hexfloat << "time " << t << " length " << length;
        }
    }
}

// The trigger t is wanted twice, by A's own transition to B and by an any-state one to Die, so the
// state reached tells which list is searched first.
const char* ANY_STATE_CONTROLLER = R"({
    "parameters": [{"name": "die", "type": "trigger"}, {"name": "t", "type": "trigger"}],
    "clips": [{"name": "D", "length": 1}],
    "states": [{"name": "A", "transitions": [{"to": "B", "conditions": [{"param": "t"}]}]},
               {"name": "B"}, {"name": "Die", "clip": "D"}],
    "anyState": [{"to": "Die", "conditions": [{"param": "die"}]},
                 {"to": "Die", "conditions": [{"param": "t"}]}]})";

TEST(AnimatorState, AnyStateTransitionsComeFirstAndDoNotRestartTheirTarget) {
    const auto controller = ControllerFromText(ANY_STATE_CONTROLLER);
    const int die = controller->FindState("Die");
    AnimatorState state(controller);
    state.SetTrigger("t"); // A's own transition and an any-state one both want it
    state.Update(0.1f);
    EXPECT_EQ(state.CurrentState(), die);

    state.Update(0.5f);
    // Die is already the current state and its any-state transition doesn't allow going to itself.
    // Time therefore runs on, 0.5 + 0.1 = 0.6 of the 1 s clip, and a transition that isn't taken
    // leaves its trigger pending.
    state.SetTrigger("die");
    state.Update(0.1f);
    EXPECT_EQ(state.CurrentState(), die);
    EXPECT_NEAR(state.CurrentNormalisedTime(), 0.6f, 1e-5f); // not restarted
    EXPECT_TRUE(state.GetBool("die"));                       // and nothing used the trigger
}

TEST(AnimatorState, AnyStateMayRestartItsTargetWhenAllowed) {
    const auto controller = ControllerFromText(R"({
        "parameters": [{"name": "hit", "type": "trigger"}],
        "clips": [{"name": "H", "length": 1}],
        "states": [{"name": "Hit", "clip": "H"}],
        "anyState": [{"to": "Hit", "canTransitionToSelf": true, "conditions": [{"param": "hit"}]}]})");
    AnimatorState state(controller);
    state.Update(0.5f);
    state.SetTrigger("hit");
    state.Update(0.1f);
    // The update first moves the clip from 0.5 to 0.6 and then takes the transition, so the
    // restarted state stands at exactly 0 and doesn't receive the 0.1 s.
    EXPECT_FLOAT_EQ(state.CurrentNormalisedTime(), 0.0f);
    EXPECT_FALSE(state.GetBool("hit"));
}

TEST(AnimatorState, PlayJumpsToANormalisedTime) {
    const auto loaded = AnimationLoader::LoadControllerFile(FIXTURES + "walker.controller.json");
    // Fatal, because the loaded controller is used straight away.
    ASSERT_TRUE(loaded.Ok()) << loaded.error.Message();
    AnimatorState state(loaded.value);
    const size_t body = FindNode(*loaded.value, "Body");

    // An unknown state name returns false and leaves the current state untouched.
    EXPECT_FALSE(state.Play("Fly", 0.0f));
    EXPECT_EQ(state.CurrentState(), loaded.value->FindState("Idle"));

    ASSERT_TRUE(state.Play("Run", 1.5f)); // loops wrap: a quarter second into the 0.5 s clip
    // A zero step samples the pose at the new time without moving on from it, and fires no events.
    state.Update(0.0f);
    EXPECT_EQ(state.CurrentClipInfo().clipName, "Run");
    // The loop count is kept: the time still reads 1.5 although the pose is sampled at half of the
    // clip.
    EXPECT_FLOAT_EQ(state.CurrentNormalisedTime(), 1.5f);
    EXPECT_NEAR(state.Pose()[body].position.y, 1.2f, 1e-5f);
    EXPECT_TRUE(state.Events().empty());

    // The event at the exact start time fires; the one before it does not.
    ASSERT_TRUE(state.Play("Run", 0.5f));
    state.Update(0.1f);
    ASSERT_EQ(state.Events().size(), 1u);
    EXPECT_EQ(state.Events()[0].event->intArg, 1);
}

TEST(AnimatorState, PlayCancelsACrossFade) {
    const auto controller = ControllerFromText(FADE_CONTROLLER);
    AnimatorState state(controller);
    state.SetTrigger("go");
    state.Update(0.1f);
    ASSERT_TRUE(state.IsInTransition());
    // Goes to A, the state being faded out, so the test would notice a fade that went on with the
    // two sides mixed up. Play ends the fade and gives the new state full weight at once.
    state.Play("A", 0.25f);
    state.Update(0.0f);
    EXPECT_FALSE(state.IsInTransition());
    EXPECT_EQ(state.CurrentClipInfo().clipName, "ClipA");
    EXPECT_FLOAT_EQ(state.CurrentClipInfo().weight, 1.0f);
}

TEST(AnimatorState, RebindReturnsToTheEntryStateAndDefaults) {
    const auto loaded = AnimationLoader::LoadControllerFile(FIXTURES + "walker.controller.json");
    ASSERT_TRUE(loaded.Ok()) << loaded.error.Message();
    AnimatorState state(loaded.value);
    // Moves parameters, a trigger, the current state and its time away from their starting values,
    // so that each check below could fail if Rebind forgot its part.
    state.SetFloat("Speed", 3.0f);
    state.SetFloat("RunSpeed", 2.0f);
    state.SetTrigger("Die");
    state.Play("Run", 0.5f);
    state.Update(0.1f);
    state.Rebind();
    // Checked before another Update: Rebind takes effect at once.
    EXPECT_EQ(state.CurrentState(), loaded.value->FindState("Idle"));
    EXPECT_FLOAT_EQ(state.CurrentNormalisedTime(), 0.0f);
    EXPECT_FALSE(state.IsInTransition());
    EXPECT_FLOAT_EQ(state.GetFloat("Speed"), 0.0f);
    // Parameters return to the defaults of the controller, not to zero; this one's default is 1.
    EXPECT_FLOAT_EQ(state.GetFloat("RunSpeed"), 1.0f);
    EXPECT_FALSE(state.GetBool("Die"));
    state.Update(0.1f); // and the entry state starts afresh: its start event fires again
    ASSERT_EQ(state.Events().size(), 1u);
    EXPECT_EQ(state.Events()[0].event->method, "OnIdleLoop");
}

TEST(AnimatorState, SpeedAndSpeedParameterScaleTime) {
    struct Case {
        float speed;
        float parameter;
        float expected; // normalised time after 0.25 s of a 0.5 s clip
    };
    // Expected is 0.25 / 0.5 * speed * parameter, for example 0.5 * 1 * 3 = 1.5. A factor of 0
    // stops the clip, and a negative speed gives -0.5: normalised time goes below zero and isn't
    // wrapped.
    const Case cases[] = {{1, 1, 0.5f},    {2, 1, 1.0f}, {1, 3, 1.5f},
                          {0.5f, 2, 0.5f}, {1, 0, 0.0f}, {-1, 1, -0.5f}};
    for (const Case& c : cases) {
        const auto controller = ControllerFromText(
            R"({"clips": [{"name": "C", "length": 0.5, "loop": true}], "parameters": [{"name": "m", "type": "float"}],
                "states": [{"name": "S", "clip": "C", "speedParameter": "m", "speed": )" +
            std::to_string(c.speed) + "}]}");
        AnimatorState state(controller);
        state.SetFloat("m", c.parameter);
        state.Update(0.25f);
        EXPECT_NEAR(state.CurrentNormalisedTime(), c.expected, 1e-5f) << c.speed << " x " << c.parameter;
    }
}

TEST(AnimatorState, ReversedLoopFiresEventsGoingBackwards) {
    const auto controller = ControllerFromText(
        R"({"clips": [{"name": "C", "length": 1, "loop": true, "events": [{"time": 0.25, "method": "Q"},
              {"time": 0.75, "method": "R"}]}], "states": [{"name": "S", "clip": "C", "speed": -1}]})");
    AnimatorState state(controller);
    std::string order;
    // Step 1 reaches -0.25, which is 0.75 in the clip, so R fires first. Step 3 reaches -0.75,
    // which is 0.25, for Q, and the second loop repeats both. The times fall exactly on the steps,
    // so an end counted twice or not at all would change the string.
    for (int i = 0; i < 8; ++i) { // 0 -> -2: R, Q, R, Q
        state.Update(0.25f);
        for (const AnimationEventHit& hit : state.Events())
            order += hit.event->method;
    }
    EXPECT_EQ(order, "RQRQ");
}

// Between updates of one state only its changing channels are sampled again: held channels and
// rest values must still show after many updates, after a new rest pose and after a round trip
// through another state.
TEST(AnimatorState, HeldChannelsAndRestValuesStayThroughUpdatesAndStateChanges) {
    // Held keeps its position but turns, so one node has both a constant and a changing channel.
    // Still has three equal keys, a constant that can't be told from the key count. OnlyB is
    // missing from ClipA and so shows its rest value there.
    const auto controller = ControllerFromText(R"({
        "clips": [
            {"name": "ClipA", "length": 1, "loop": true, "tracks": [
                {"path": "Held", "position": [[0, 1, 2, 3], [1, 1, 2, 3]], "rotation": [[0, 0, 0, 0], [1, 90, 0, 0]]},
                {"path": "Still", "position": [[0, 7, 0, 0], [0.5, 7, 0, 0], [1, 7, 0, 0]]}]},
            {"name": "ClipB", "length": 1, "loop": true, "tracks": [
                {"path": "OnlyB", "position": [[0, 0, 0, 0], [1, 4, 0, 0]]}]}],
        "states": [{"name": "A", "clip": "ClipA"}, {"name": "B", "clip": "ClipB"}]})");
    AnimatorState state(controller);
    const size_t held = FindNode(*controller, "Held");
    const size_t still = FindNode(*controller, "Still");
    const size_t onlyB = FindNode(*controller, "OnlyB");
    NodePose rest;
    rest.position = {5, 5, 5};
    // Compares exactly, without a tolerance, because a held value has to come through unchanged.
    // The rest pose is read anew on each call, so the check stays right after SetRestPose.
    auto expectA = [&](const char* when) {
        EXPECT_EQ(state.Pose()[held].position, glm::vec3(1, 2, 3)) << when;
        EXPECT_EQ(state.Pose()[still].position, glm::vec3(7, 0, 0)) << when;
        EXPECT_EQ(state.Pose()[onlyB].position, state.RestPose(onlyB).position) << when;
    };
    for (int i = 0; i < 5; ++i)
        state.Update(0.13f);
    expectA("after updates");
    // A copy, so that the next update can't change it. The inequality below proves that the
    // turning channel is still sampled while the others are held.
    const glm::quat turning = state.Pose()[held].rotation;
    state.Update(0.1f);
    EXPECT_NE(state.Pose()[held].rotation, turning);

    // Changed while A keeps playing: the new rest value must appear at the next update, without a
    // state change to force a full sample.
    state.SetRestPose(onlyB, rest);
    state.Update(0.1f);
    expectA("after a new rest pose");
    EXPECT_EQ(state.Pose()[onlyB].position, rest.position);

    // B starts at 0.5 and moves on to 0.6, where its position is 4 * 0.6 = 2.4. Held isn't
    // animated by ClipB and must drop back to rest instead of keeping A's last value.
    ASSERT_TRUE(state.Play("B", 0.5f));
    state.Update(0.1f);
    EXPECT_EQ(state.Pose()[held].position, state.RestPose(held).position);
    EXPECT_NEAR(state.Pose()[onlyB].position.x, 2.4f, 1e-5f);
    // Coming back, A's constant channels have to be written again, since B's updates have put rest
    // values in their place.
    ASSERT_TRUE(state.Play("A"));
    state.Update(0.1f);
    expectA("back in A");
}

TEST(AnimatorState, ZeroTimeStepOnlyResamples) {
    const auto controller = ControllerFromText(FADE_CONTROLLER);
    AnimatorState state(controller);
    state.SetTrigger("go");
    // The condition holds, but with no time passing no transition is taken and the trigger is left
    // for a later update. A paused game can therefore keep updating without losing input.
    state.Update(0.0f);
    EXPECT_FALSE(state.IsInTransition());
    EXPECT_EQ(state.CurrentState(), controller->FindState("A"));
    EXPECT_TRUE(state.GetBool("go"));
    // Play isn't held back by a zero step: the next Update(0) already shows X at ClipB's 4, with
    // the time still at 0.
    state.Play("B", 0.0f);
    state.Update(0.0f);
    EXPECT_FLOAT_EQ(state.Pose()[FindNode(*controller, "X")].position.x, 4.0f);
    EXPECT_FLOAT_EQ(state.CurrentNormalisedTime(), 0.0f);
}

TEST(AnimatorState, ClipInfoDescribesTheCurrentClip) {
    const auto controller = ControllerFromText(FADE_CONTROLLER);
    AnimatorState state(controller);
    // No trigger is set, so A stays current with full weight, and 0.25 s of its 1 s clip gives a
    // normalised time of 0.25.
    state.Update(0.25f);
    const AnimatorClipInfo info = state.CurrentClipInfo();
    ASSERT_TRUE(info.valid);
    EXPECT_EQ(info.stateName, "A");
    EXPECT_EQ(info.clipName, "ClipA");
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_FLOAT_EQ(info.frameRate, 24.0f);
    EXPECT_FLOAT_EQ(info.normalisedTime, 0.25f);
    EXPECT_TRUE(info.looping);
    EXPECT_FLOAT_EQ(info.weight, 1.0f);
}

} // namespace
} // namespace tl
