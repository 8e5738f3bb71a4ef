#pragma once
// The state machine an animator runs: parameters with defaults, states that each play a clip,
// transitions between them with conditions, exit times and cross-fades, and an entry state.
// A controller is immutable shared data; each animated object runs it in its own AnimatorState.
//
// It also fixes the pose layout: the union of the paths animated by its clips, one pose node
// each, so every AnimatorState of this controller fills the same nodes in the same order.

#include "platform/animation/AnimationClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

enum class AnimatorParameterType : uint8_t { Trigger, Bool, Float, Int };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    bool defaultBool = false; // triggers and bools
    float defaultFloat = 0.0f;
    int defaultInt = 0;
};

// Trigger and bool conditions use If / IfNot; float uses Greater / Less; int uses all four of
// Equals, NotEqual, Greater, Less.
enum class AnimatorConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = -1;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
    int intThreshold = 0;
};

inline constexpr int ANY_STATE = -1;

struct AnimatorTransition {
    int from = ANY_STATE; // a state index, or ANY_STATE
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    // The transition may only fire in the update in which the source state's normalised time
    // reaches exitTime. On a looping state an exit time below 1 is met once per loop.
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f; // cross-fade in seconds; 0 switches at once
    float offset = 0.0f;   // normalised time the destination starts at
    // Only for transitions from any state: whether it may restart the state it leads to.
    bool canTransitionToSelf = false;
};

struct AnimatorControllerState {
    std::string name;
    int clip = -1; // index into Clips(), -1 for a state that plays nothing
    float speed = 1.0f;
    int speedParameter = -1;      // a float parameter that multiplies the speed, or -1
    std::vector<int> transitions; // indices into Transitions(), in priority order
    std::vector<int> trackNodes;  // for each track of the clip, its pose node
    // Set by the controller: some transition from this state or from any state has an exit time.
    bool timedExit = false;
};

class AnimatorController {
public:
    AnimatorController() = default; // empty: no states (assets are read into one)
    AnimatorController(std::string name, std::vector<std::shared_ptr<const AnimationClip>> clips,
                       std::vector<AnimatorParameter> parameters, std::vector<AnimatorControllerState> states,
                       std::vector<AnimatorTransition> transitions, int entryState);

    const std::string& Name() const { return _name; }
    const std::vector<std::shared_ptr<const AnimationClip>>& Clips() const { return _clips; }
    const std::vector<AnimatorParameter>& Parameters() const { return _parameters; }
    const std::vector<AnimatorControllerState>& States() const { return _states; }
    const std::vector<AnimatorTransition>& Transitions() const { return _transitions; }
    // Transitions from any state, in priority order; they are tried before the current state's.
    const std::vector<int>& AnyStateTransitions() const { return _anyState; }
    int EntryState() const { return _entryState; }

    int FindParameter(std::string_view name) const;
    int FindState(std::string_view name) const;
    int FindClip(std::string_view name) const;
    const AnimationClip* StateClip(int state) const {
        if (state < 0 || state >= static_cast<int>(_states.size())) return nullptr;
        const int clip = _states[static_cast<size_t>(state)].clip;
        if (clip < 0 || clip >= static_cast<int>(_clips.size())) return nullptr;
        return _clips[static_cast<size_t>(clip)].get();
    }

    // The pose layout: every animated path and the channels some clip animates on it.
    const std::vector<std::string>& NodePaths() const { return _nodePaths; }
    const std::vector<uint8_t>& NodeChannels() const { return _nodeChannels; }

private:
    std::string _name;
    std::vector<std::shared_ptr<const AnimationClip>> _clips;
    std::vector<AnimatorParameter> _parameters;
    std::vector<AnimatorControllerState> _states;
    std::vector<AnimatorTransition> _transitions;
    std::vector<int> _anyState;
    int _entryState = 0;
    std::vector<std::string> _nodePaths;
    std::vector<uint8_t> _nodeChannels;
};

} // namespace tl
