#pragma once
// One running instance of an AnimatorController: the current state and its time, a cross-fade
// from the previous state, and the parameter values. Update(dt) advances time, takes at most one
// transition, and leaves behind the blended pose and the clip events crossed on the way.
//
// Timing rules:
// - State time runs at dt * speed (* the speed parameter). Normalised time is time / clip length
//   and is not wrapped: 2.25 on a looping clip means a quarter into its third loop. A state
//   without a clip (or with a zero-length one) counts normalised time at one per second.
// - An event fires when the update's time span reaches it: (previous, now], and [start, now] in
//   the first update after a state was entered, so an event at time 0 of a looping clip fires
//   once per loop. Events of the state fading out still fire (with fadingOut set).
// - Update(0) only re-samples the pose: no time passes, no transition is taken, no event fires,
//   triggers stay set.
// - A running cross-fade is not interrupted by other transitions; they are tried again when it
//   ends. Play switches at once and cancels a cross-fade.
// - Pose nodes a state's clip does not animate (or channels it lacks) take their rest values,
//   so cross-fades between clips that animate different nodes blend towards the rest pose.
//
// After construction Update allocates nothing: the pose is sized once and events go to a
// fixed-capacity buffer (extras in one update are dropped and counted). An update that jumps
// over more than MAX_LOOPS_PER_UPDATE loops of a looping clip fires the events of the first of
// them, in order, and counts the rest as dropped.

#include "platform/animation/AnimatorController.h"

#include <array>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace tl {

// One event crossed during an update.
struct AnimationEventHit {
    const AnimationEvent* event = nullptr;
    int state = -1;
    bool fadingOut = false; // raised by the state being faded out
};

struct AnimatorClipInfo {
    bool valid = false;
    std::string_view stateName;
    std::string_view clipName; // empty for a state without a clip
    float weight = 0.0f;
    float length = 0.0f;
    float frameRate = 0.0f;
    float normalisedTime = 0.0f;
    bool looping = false;
};

class AnimatorState {
public:
    static constexpr size_t MAX_EVENTS_PER_UPDATE = 32;
    // Loops of a looping clip one update looks through for events, however far its time jumps.
    static constexpr int MAX_LOOPS_PER_UPDATE = 64;

    explicit AnimatorState(std::shared_ptr<const AnimatorController> controller);

    const AnimatorController& Controller() const { return *_controller; }
    const std::shared_ptr<const AnimatorController>& SharedController() const { return _controller; }

    // Parameters. Setters return false for an unknown name or a parameter of another type;
    // SetBool and ResetTrigger both work on triggers too.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool SetFloat(std::string_view name, float value);
    bool SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const; // also reads whether a trigger is set
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Playback.
    // Switches to a state at a normalised time at once; false (and nothing changes) if unknown.
    bool Play(std::string_view stateName, float normalisedTime = 0.0f);
    bool Play(int state, float normalisedTime = 0.0f);
    // Back to the entry state at time 0 with default parameter values, no cross-fade.
    void Rebind();
    // Advances time, fires events, follows transitions and (unless told not to) samples the pose.
    void Update(float dt, bool samplePose = true) { Update(dt, 1, samplePose); }
    // As `steps` updates of dt in a row, with the events of all of them in order. While a
    // cross-fade runs or the state has an exit time each step is taken on its own; the rest go
    // at once (the same time to the bit) with transitions tried after the last: their conditions
    // cannot change in between, since nothing sets a parameter within one call.
    void Update(float dt, int steps, bool samplePose);
    // std::fmod(time, length) to the bit, for a clip length held in a float (as clips keep it),
    // without a library call for the usual times: those past the start and a few million loops.
    static double LoopRemainder(double time, double length);
    // Whether the current state has a transition that time alone may take (an exit time).
    bool HasTimedExit() const;

    // Results of the last Update.
    const std::vector<NodePose>& Pose() const { return _pose; }
    std::span<const AnimationEventHit> Events() const { return {_events.data(), _eventCount}; }
    size_t DroppedEvents() const { return _droppedEvents; }

    // Rest values of a pose node: what channels take when the playing clip does not animate them.
    void SetRestPose(size_t node, const NodePose& rest);
    const NodePose& RestPose(size_t node) const { return _rest[node]; }

    // The state playing (or faded into) and the one fading out, if any.
    AnimatorClipInfo CurrentClipInfo() const;
    AnimatorClipInfo PreviousClipInfo() const;
    int CurrentState() const { return _current.state; }
    int PreviousState() const { return _fading ? _previous.state : -1; }
    bool IsInTransition() const { return _fading; }
    float CurrentNormalisedTime() const { return NormalisedTime(_current); }

private:
    struct Playing {
        int state = -1;
        double time = 0.0;      // seconds of clip time, unwrapped
        double lastTime = 0.0;  // time before the last advance
        bool fresh = true;      // entered and not advanced yet: its start counts as crossed
        bool lastFresh = false; // whether the last advance started fresh
    };
    struct ParameterValue {
        bool b = false;
        float f = 0.0f;
        int i = 0;
    };

    int Parameter(std::string_view name, AnimatorParameterType type) const;
    double EffectiveLength(int state) const;
    double NormalisedTime(const Playing& p) const;
    float StateSpeed(int state) const;
    void Enter(Playing& p, int state, float normalisedTime) const;
    void Advance(Playing& p, double dt, bool fadingOut, int steps = 1);
    void CollectEvents(const Playing& p, bool fadingOut);
    void PushEvent(const AnimationEvent& e, int state, bool fadingOut);
    bool ExitTimeReached(const Playing& p, float exitTime) const;
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransitions();
    void Sample(const Playing& p, std::vector<NodePose>& out, bool skipConstant) const;
    void SamplePose();
    AnimatorClipInfo ClipInfo(const Playing& p, float weight) const;

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<ParameterValue> _parameters;
    Playing _current;
    Playing _previous;
    bool _fading = false;
    // The last try of the transitions took none and no parameter or state changed since, so
    // while the state has no exit time the next try would take none either.
    bool _settled = false;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;

    std::vector<NodePose> _rest;
    std::vector<NodePose> _pose;
    // The state whose layout _pose holds (rest values where its clip does not animate, constant
    // channels set): while it plays without a cross-fade only its changing channels are sampled.
    static constexpr int NO_LAYOUT = -2;
    int _poseLayout = NO_LAYOUT;
    std::vector<NodePose> _scratch;
    std::array<AnimationEventHit, MAX_EVENTS_PER_UPDATE> _events{};
    size_t _eventCount = 0;
    size_t _droppedEvents = 0;
};

} // namespace tl
