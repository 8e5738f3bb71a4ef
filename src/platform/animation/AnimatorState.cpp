/*
 * Runs a controller's state machine for one object: moves time on, gathers the clip events
 * crossed, takes transitions and samples the pose. Update drives it all: Advance moves the current
 * state, and the previous one during a fade, and collects their events; TryTransitions may then
 * enter another state; SamplePose comes last, once for all steps. `_settled` records that no
 * transition could fire, so that untimed states skip the test until a setter, Play or Rebind
 * clears it. The event list is emptied at the start of each Update, so it has to be read before
 * the next one.
 */
#include "platform/animation/AnimatorState.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace tl {

AnimatorState::AnimatorState(std::shared_ptr<const AnimatorController> controller)
    : _controller(std::move(controller)) {
    // The buffers take their size from the pose layout before Rebind fills the parameters and
    // SamplePose the pose, so a pose can be read before the first Update.
    const size_t nodes = _controller->NodePaths().size();
    _rest.resize(nodes);
    _pose.resize(nodes);
    _scratch.resize(nodes);
    _parameters.resize(_controller->Parameters().size());
    Rebind();
    SamplePose();
}

// ---- parameters -------------------------------------------------------------------------------

int AnimatorState::Parameter(std::string_view name, AnimatorParameterType type) const {
    const int i = _controller->FindParameter(name);
    if (i < 0) return -1;
    const AnimatorParameterType actual = _controller->Parameters()[static_cast<size_t>(i)].type;
    // Triggers and bools share the same storage and stand in for each other here; a float and an
    // int do not, so SetFloat on an int parameter fails.
    const bool boolLike = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    const bool actualBoolLike =
        actual == AnimatorParameterType::Bool || actual == AnimatorParameterType::Trigger;
    if (actual == type || (boolLike && actualBoolLike)) return i;
    return -1;
}

bool AnimatorState::SetTrigger(std::string_view name) {
    // A trigger is a bool that stays set until a transition with a condition on it fires, or until
    // it is reset.
    return SetBool(name, true);
}
bool AnimatorState::ResetTrigger(std::string_view name) {
    return SetBool(name, false);
}

bool AnimatorState::SetBool(std::string_view name, bool value) {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    if (i < 0) return false;
    _parameters[static_cast<size_t>(i)].b = value;
    // Cleared even when the value is the same as before; the cost is one more round of transition
    // tests.
    _settled = false;
    return true;
}

bool AnimatorState::SetFloat(std::string_view name, float value) {
    const int i = Parameter(name, AnimatorParameterType::Float);
    if (i < 0) return false;
    _parameters[static_cast<size_t>(i)].f = value;
    _settled = false;
    return true;
}

bool AnimatorState::SetInteger(std::string_view name, int value) {
    const int i = Parameter(name, AnimatorParameterType::Int);
    if (i < 0) return false;
    _parameters[static_cast<size_t>(i)].i = value;
    _settled = false;
    return true;
}

bool AnimatorState::GetBool(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Bool);
    return i >= 0 && _parameters[static_cast<size_t>(i)].b;
}

float AnimatorState::GetFloat(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Float);
    return i >= 0 ? _parameters[static_cast<size_t>(i)].f : 0.0f;
}

int AnimatorState::GetInteger(std::string_view name) const {
    const int i = Parameter(name, AnimatorParameterType::Int);
    return i >= 0 ? _parameters[static_cast<size_t>(i)].i : 0;
}

// ---- playback ---------------------------------------------------------------------------------

bool AnimatorState::Play(std::string_view stateName, float normalisedTime) {
    return Play(_controller->FindState(stateName), normalisedTime);
}

bool AnimatorState::Play(int state, float normalisedTime) {
    if (state < 0 || state >= static_cast<int>(_controller->States().size())) return false;
    // Any fade ends at once, without a blend from the old state. Parameters keep their values, and
    // the pose follows only at the next sampling.
    _fading = false;
    Enter(_current, state, normalisedTime);
    _settled = false;
    return true;
}

void AnimatorState::Rebind() {
    const auto& defs = _controller->Parameters();
    for (size_t i = 0; i < defs.size(); ++i) {
        _parameters[i].b = defs[i].defaultBool;
        _parameters[i].f = defs[i].defaultFloat;
        _parameters[i].i = defs[i].defaultInt;
    }
    _fading = false;
    _fadeElapsed = 0.0f;
    _fadeDuration = 0.0f;
    _settled = false;
    _previous = Playing{};
    // An entry index of 0 would be out of range here, and StateSpeed and TryTransitions index the
    // states without a check.
    if (_controller->States().empty()) {
        _current = Playing{};
        return;
    }
    Enter(_current, _controller->EntryState(), 0.0f);
}

void AnimatorState::SetRestPose(size_t node, const NodePose& rest) {
    if (node >= _rest.size()) return;
    _rest[node] = rest;
    // The pose may hold old rest values in channels the clip leaves alone, so the next SamplePose
    // must start again from the rest pose.
    _poseLayout = NO_LAYOUT;
}

void AnimatorState::Update(float dt, int steps, bool samplePose) {
    _eventCount = 0;
    _droppedEvents = 0;
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    // The pose can still be sampled, as Play may have changed the state since.
    if (!(dt > 0.0f) || _current.state < 0 || steps < 1) {
        if (samplePose) SamplePose();
        return;
    }
    // A step at a time while fading or while time alone may take a transition: the fade's end,
    // an exit time and what follows them fall on the step they would have.
    while (steps > 0 && (_fading || HasTimedExit())) {
        --steps;
        const bool fading = _fading;
        // The outgoing state goes first, so its events come before the incoming state's within a
        // step. The fade itself runs on dt, unscaled by either state's speed.
        if (fading) Advance(_previous, dt, true);
        Advance(_current, dt, false);
        if (fading) {
            _fadeElapsed += dt;
            if (_fadeElapsed >= _fadeDuration) _fading = false;
        }
        // No transition can interrupt a fade, but one may fire in the very step that ends it: with
        // a duration of 0.1 and steps of 0.04, the third step brings the elapsed time to 0.12 and
        // tries again.
        if (!_fading) TryTransitions();
    }
    // The steps left over are taken in one go. The loop above may stop early, when a fade ends or
    // a transition leads to a state without timed exits.
    if (steps > 0) {
        Advance(_current, dt, false, steps);
        // Without an exit time only a parameter decides, and none changed since the last try.
        if (!_settled) _settled = !TryTransitions();
    }
    if (samplePose) SamplePose();
}

bool AnimatorState::HasTimedExit() const {
    return _current.state >= 0 && _controller->States()[static_cast<size_t>(_current.state)].timedExit;
}

// ---- time -------------------------------------------------------------------------------------

double AnimatorState::EffectiveLength(int state) const {
    const AnimationClip* clip = _controller->StateClip(state);
    // A state without a clip, or with one of no length, counts as one second long. This avoids a
    // division by zero and lets exit times work there: 0.5 is reached after half a second at speed
    // 1.
    return clip && clip->Length() > 0.0f ? static_cast<double>(clip->Length()) : 1.0;
}

double AnimatorState::NormalisedTime(const Playing& p) const {
    if (p.state < 0) return 0.0;
    return p.time / EffectiveLength(p.state);
}

float AnimatorState::StateSpeed(int state) const {
    const AnimatorControllerState& s = _controller->States()[static_cast<size_t>(state)];
    float speed = s.speed;
    // The parameter scales the state's own speed, so 2 with a parameter of 0.5 plays at 1. A
    // negative product plays backwards and zero holds the time still.
    if (s.speedParameter >= 0 && s.speedParameter < static_cast<int>(_parameters.size()))
        speed *= _parameters[static_cast<size_t>(s.speedParameter)].f;
    return speed;
}

void AnimatorState::Enter(Playing& p, int state, float normalisedTime) const {
    p.state = state;
    // An offset of 0.5 into a two-second clip starts at 1.0 s. Setting lastTime to the same value
    // leaves an empty span, so nothing counts as crossed yet.
    p.time = static_cast<double>(normalisedTime) * EffectiveLength(state);
    p.lastTime = p.time;
    // Spans normally leave out their start, because the update before has covered it. The first
    // one after entering has none before it, so this flag makes an event or exit time exactly at
    // the start count.
    p.fresh = true;
    p.lastFresh = false;
}

void AnimatorState::Advance(Playing& p, double dt, bool fadingOut, int steps) {
    const double delta = dt * static_cast<double>(StateSpeed(p.state));
    p.lastTime = p.time;
    if (delta == 0.0) {
        p.lastFresh = false; // nothing crossed; the start still counts in the first real advance
        return;
    }
    p.lastFresh = p.fresh;
    p.fresh = false;
    for (int i = 0; i < steps; ++i) // one addition a step, as that many updates would make
        p.time += delta;
    CollectEvents(p, fadingOut);
}

// Occurrences of an event on a looping clip are (loop k, time t) for k in Z. Loop k of a time x
// is floor(x / L); comparing (k, t) against x through that one floor keeps the classification of
// every occurrence identical in the update that ends at x and the one that starts there, so each
// occurrence fires exactly once even where float rounding puts x a hair off a loop boundary.
void AnimatorState::CollectEvents(const Playing& p, bool fadingOut) {
    const AnimationClip* clip = _controller->StateClip(p.state);
    if (!clip || clip->Events().empty()) return;
    const auto& events = clip->Events();
    const double a = p.lastTime;
    const double b = p.time;
    const bool includeStart = p.lastFresh;
    const double length = clip->Length();

    // Time runs on past the end of a clip that does not loop, but each span leaves its start out,
    // so an event fires once. With length 1 and an event at 1.0, the span 0.9 to 1.1 fires it and
    // 1.1 to 1.3 does not. The early breaks here and below need the events sorted by time.
    if (!clip->Looping() || length <= 0.0) {
        if (b > a) {
            for (const AnimationEvent& e : events) {
                const double t = e.time;
                if (t > length) break;
                if ((t > a || (includeStart && t == a)) && t <= b) PushEvent(e, p.state, fadingOut);
            }
        } else {
            // Playing backwards walks the events from the last to the first, so they are reported
            // in the order they are crossed.
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double t = it->time;
                if (t > length) continue;
                if ((t < a || (includeStart && t == a)) && t >= b) PushEvent(*it, p.state, fadingOut);
            }
        }
        return;
    }

    // However far one update jumps (a huge speed, a tiny clip), it walks at most
    // MAX_LOOPS_PER_UPDATE loops; the occurrences past them are counted as dropped.
    if (!std::isfinite(a) || !std::isfinite(b)) return;
    // With length 1, going from 0.9 to 2.1 gives ka = 0, kb = 2 and two crossings, so three loops
    // are visited: from 0.9 to the end, one whole loop, then 0 to 0.1. An event at 0.05 fires
    // twice, in the second and third.
    const double ka = std::floor(a / length);
    const double kb = std::floor(b / length);
    const double crossed = std::abs(kb - ka);
    const int loops = crossed < MAX_LOOPS_PER_UPDATE ? static_cast<int>(crossed) : MAX_LOOPS_PER_UPDATE;
    if (b > a) {
        for (int n = 0; n <= loops; ++n) {
            const double k = ka + n;
            const double base = k * length;
            const bool first = n == 0;
            const double lo = first ? a - base : 0.0;
            // A loop that is left behind runs up to its full length inclusive, so an event placed
            // exactly at the end fires before one at 0 in the next loop.
            const double hi = n == crossed ? b - base : length;
            for (const AnimationEvent& e : events) {
                const double t = e.time;
                if (t > hi) break;
                const bool afterStart = first ? (t > lo || (includeStart && t == lo)) : true;
                if (afterStart) PushEvent(e, p.state, fadingOut);
            }
            if (_eventCount == MAX_EVENTS_PER_UPDATE && n < crossed) {
                ++_droppedEvents; // a huge step over many loops: stop counting precisely
                return;
            }
        }
    } else {
        // The mirror image: from 1.2 back to 0.7 with length 1, loop 1 is walked from 0.2 down to
        // 0, then loop 0 from 1 down to 0.7.
        for (int n = 0; n <= loops; ++n) {
            const double k = ka - n;
            const double base = k * length;
            const bool first = n == 0;
            const double hi = first ? a - base : length;
            const double lo = n == crossed ? b - base : 0.0;
            for (auto it = events.rbegin(); it != events.rend(); ++it) {
                const double t = it->time;
                if (t < lo) break;
                const bool beforeStart = first ? (t < hi || (includeStart && t == hi)) : true;
                if (beforeStart) PushEvent(*it, p.state, fadingOut);
            }
            if (_eventCount == MAX_EVENTS_PER_UPDATE && n < crossed) {
                ++_droppedEvents; // a huge step over many loops: stop counting precisely
                return;
            }
        }
    }
    // Adds one for everything past the loop limit, so the dropped count tells that events may be
    // lost, not how many.
    if (crossed > loops) ++_droppedEvents;
}

void AnimatorState::PushEvent(const AnimationEvent& e, int state, bool fadingOut) {
    if (_eventCount == MAX_EVENTS_PER_UPDATE) {
        ++_droppedEvents;
        return;
    }
    // The hit points at the event inside the clip, which the controller keeps alive. When the list
    // is full the earliest hits stay and later ones are only counted.
    _events[_eventCount++] = AnimationEventHit{&e, state, fadingOut};
}

bool AnimatorState::ExitTimeReached(const Playing& p, float exitTime) const {
    const double len = EffectiveLength(p.state);
    const double a = p.lastTime / len;
    const double b = p.time / len;
    // Time that stands still or runs backwards never reaches an exit time.
    if (!(b > a)) return false;
    const double e = exitTime;
    const AnimationClip* clip = _controller->StateClip(p.state);
    const bool perLoop = clip && clip->Looping() && clip->Length() > 0.0f && e < 1.0;
    if (!perLoop) return (e > a || (p.lastFresh && e == a)) && e <= b;
    // The first n + e (n >= 0) at or after the span's start.
    double n = std::max(0.0, std::ceil(a - e));
    // For an exit time of 0.75 and a span from 1.5 to 1.8, n is 1 and x is 1.75, so it is met. The
    // next span starts at 1.8, where x becomes 2.75. Adding 1 when x equals the start keeps an
    // exit met at the end of one span from being met again in the next.
    double x = n + e;
    if (x < a || (x == a && !p.lastFresh)) x += 1.0;
    return x <= b;
}

// ---- transitions ------------------------------------------------------------------------------

bool AnimatorState::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        // A condition on a parameter that does not exist blocks its transition, while a transition
        // with no conditions passes.
        if (c.parameter < 0 || c.parameter >= static_cast<int>(_parameters.size())) return false;
        const ParameterValue& v = _parameters[static_cast<size_t>(c.parameter)];
        const AnimatorParameterType type = _controller->Parameters()[static_cast<size_t>(c.parameter)].type;
        bool ok = false;
        switch (type) {
        case AnimatorParameterType::Trigger:
        case AnimatorParameterType::Bool:
            // Modes that do not belong to the type fall back: to If here, to Greater for floats
            // and to Equals for ints.
            ok = c.mode == AnimatorConditionMode::IfNot ? !v.b : v.b;
            break;
        case AnimatorParameterType::Float:
            ok = c.mode == AnimatorConditionMode::Less ? v.f < c.threshold : v.f > c.threshold;
            break;
        case AnimatorParameterType::Int:
            switch (c.mode) {
            case AnimatorConditionMode::NotEqual:
                ok = v.i != c.intThreshold;
                break;
            case AnimatorConditionMode::Greater:
                ok = v.i > c.intThreshold;
                break;
            case AnimatorConditionMode::Less:
                ok = v.i < c.intThreshold;
                break;
            default:
                ok = v.i == c.intThreshold;
                break;
            }
            break;
        }
        if (!ok) return false;
    }
    return true;
}

bool AnimatorState::TryTransitions() {
    const auto& all = _controller->Transitions();
    const auto& own = _controller->States()[static_cast<size_t>(_current.state)].transitions;
    const auto& any = _controller->AnyStateTransitions();
    // One index runs over both lists, first the transitions from any state, then the state's own.
    // The first that passes is taken and ends the search, so a call makes one transition at most.
    for (size_t i = 0; i < any.size() + own.size(); ++i) {
        const AnimatorTransition& t = all[static_cast<size_t>(i < any.size() ? any[i] : own[i - any.size()])];
        if (t.from == ANY_STATE && t.to == _current.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && !ExitTimeReached(_current, t.exitTime)) continue;
        if (!ConditionsHold(t)) continue;

        // Only the triggers this transition tests are used up, and only once it fires; others stay
        // set for a later transition.
        for (const AnimatorCondition& c : t.conditions)
            if (_controller->Parameters()[static_cast<size_t>(c.parameter)].type ==
                AnimatorParameterType::Trigger)
                _parameters[static_cast<size_t>(c.parameter)].b = false;
        if (t.duration > 0.0f) {
            // The old state must be copied before Enter overwrites it. It keeps its time, so it
            // plays on during the fade.
            _previous = _current;
            _fading = true;
            _fadeElapsed = 0.0f;
            _fadeDuration = t.duration;
        }
        Enter(_current, t.to, t.offset);
        _settled = false;
        return true;
    }
    return false;
}

// ---- pose -------------------------------------------------------------------------------------

// A remainder is exact, so any exact way to it gives fmod's bits. With q loops below 2^29 and a
// length of 24 significant bits (a float's), q * length has at most 53 and is exact; the
// remainder t - q * length lies in [0, length) and, as q * length <= t < 2 * q * length, the
// subtraction is exact too (Sterbenz). The quotient's rounding can make q one too many or too
// few, which the remainder's sign or size tells.
double AnimatorState::LoopRemainder(double time, double length) {
    constexpr double MAX_LOOPS = 536870912.0; // 2^29
    // fmod takes over for negative times, very long runs and lengths that are no exact float. Its
    // result has the sign of the time, which Sample corrects.
    if (!(time >= 0.0 && length > 0.0 && time < length * MAX_LOOPS) ||
        static_cast<double>(static_cast<float>(length)) != length)
        return std::fmod(time, length);
    if (time < length) return time;
    // For a time of 7.5 and a length of 2 the quotient 3.75 is cut to 3 loops, leaving 1.5.
    double loops = static_cast<double>(static_cast<int64_t>(time / length));
    double rest = time - loops * length;
    if (rest < 0.0) {
        loops -= 1.0;
        rest = time - loops * length;
    } else if (rest >= length) {
        loops += 1.0;
        rest = time - loops * length;
    }
    return rest;
}

void AnimatorState::Sample(const Playing& p, std::vector<NodePose>& out, bool skipConstant) const {
    const AnimationClip* clip = _controller->StateClip(p.state);
    if (!clip) return;
    const double length = clip->Length();
    double t = p.time;
    if (clip->Looping() && length > 0.0) {
        t = LoopRemainder(t, length);
        // Backward play can go below zero: -0.25 in a two-second clip becomes 1.75.
        if (t < 0.0) t += length;
    } else {
        t = std::clamp(t, 0.0, std::max(length, 0.0));
    }
    clip->SampleAll(static_cast<float>(t), _controller->States()[static_cast<size_t>(p.state)].trackNodes,
                    out, skipConstant);
}

void AnimatorState::SamplePose() {
    if (!_fading || _fadeDuration <= 0.0f) {
        // While the same state plays on, the pose already holds its constant tracks and the rest
        // values, so only changing tracks are sampled. After a switch or a fade it is rebuilt from
        // the rest pose, or nodes the new clip does not animate would keep the old state's values.
        const bool laidOut = _poseLayout == _current.state;
        if (!laidOut) _pose = _rest;
        Sample(_current, _pose, laidOut);
        _poseLayout = _current.state;
        return;
    }

    // The blend below overwrites the pose with a mix that matches neither state, so the first
    // sampling after the fade must lay it out afresh.
    _poseLayout = NO_LAYOUT;
    _pose = _rest;
    Sample(_current, _pose, false);
    _scratch = _rest;
    Sample(_previous, _scratch, false);
    const float w = std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f);
    for (size_t i = 0; i < _pose.size(); ++i) {
        NodePose& to = _pose[i];
        const NodePose& from = _scratch[i];
        to.position = glm::mix(from.position, to.position, w);
        to.rotation = glm::slerp(from.rotation, to.rotation, w);
        to.scale = glm::mix(from.scale, to.scale, w);
        // A flag cannot be blended, so it changes over at the middle of the fade: at 0.1 s of 0.25
        // the weight is 0.4 and the old state's value still holds.
        to.active = w >= 0.5f ? to.active : from.active;
    }
}

// ---- info -------------------------------------------------------------------------------------

AnimatorClipInfo AnimatorState::ClipInfo(const Playing& p, float weight) const {
    AnimatorClipInfo info;
    if (p.state < 0) return info;
    info.valid = true;
    info.stateName = _controller->States()[static_cast<size_t>(p.state)].name;
    info.weight = weight;
    // Not wrapped for looping clips: 2.5 means halfway through the third loop.
    info.normalisedTime = static_cast<float>(NormalisedTime(p));
    if (const AnimationClip* clip = _controller->StateClip(p.state)) {
        info.clipName = clip->Name();
        info.length = clip->Length();
        info.frameRate = clip->FrameRate();
        info.looping = clip->Looping();
    }
    return info;
}

AnimatorClipInfo AnimatorState::CurrentClipInfo() const {
    const float w =
        _fading && _fadeDuration > 0.0f ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 1.0f;
    return ClipInfo(_current, w);
}

AnimatorClipInfo AnimatorState::PreviousClipInfo() const {
    if (!_fading) return AnimatorClipInfo{};
    // The two weights add up to 1: at 0.1 s of a 0.4 s fade the current state has 0.25 and this
    // one 0.75.
    return ClipInfo(_previous, 1.0f - CurrentClipInfo().weight);
}

} // namespace tl
