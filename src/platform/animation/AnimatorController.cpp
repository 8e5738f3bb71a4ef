/*
 * Derives, once and in the constructor, what each AnimatorState would otherwise work out while
 * running: the transitions grouped by source state, the flag for timed exits and the pose layout
 * shared by all clips. These tables hold indices into the controller's own vectors, so they stay
 * right only while those vectors keep their order. The Find methods search by name from the front
 * and return -1 when nothing matches; with duplicate names the first one wins.
 */
#include "platform/animation/AnimatorController.h"

namespace tl {

AnimatorController::AnimatorController(std::string name,
                                       std::vector<std::shared_ptr<const AnimationClip>> clips,
                                       std::vector<AnimatorParameter> parameters,
                                       std::vector<AnimatorControllerState> states,
                                       std::vector<AnimatorTransition> transitions, int entryState)
    : _name(std::move(name)), _clips(std::move(clips)), _parameters(std::move(parameters)),
      _states(std::move(states)), _transitions(std::move(transitions)), _entryState(entryState) {
    const int stateCount = static_cast<int>(_states.size());
    // With no states at all the entry is 0 and still not a valid index, which is why
    // AnimatorState::Rebind tests for an empty list before entering it.
    if (_entryState < 0 || _entryState >= stateCount) _entryState = 0;
    for (size_t i = 0; i < _states.size(); ++i)
        _states[i].transitions.clear();
    for (size_t i = 0; i < _transitions.size(); ++i) {
        const int from = _transitions[i].from;
        const int to = _transitions[i].to;
        // The loader rejects these; a hand-built controller just loses the bad transition.
        if (to < 0 || to >= stateCount || from < ANY_STATE || from >= stateCount) continue;
        if (from == ANY_STATE)
            _anyState.push_back(static_cast<int>(i));
        else
            _states[static_cast<size_t>(from)].transitions.push_back(static_cast<int>(i));
    }
    // A timed transition from any state can fire whichever state is current, so a single one marks
    // every state.
    bool anyTimed = false;
    for (int t : _anyState)
        anyTimed = anyTimed || _transitions[static_cast<size_t>(t)].hasExitTime;
    for (AnimatorControllerState& state : _states) {
        state.timedExit = anyTimed;
        for (int t : state.transitions)
            state.timedExit = state.timedExit || _transitions[static_cast<size_t>(t)].hasExitTime;
    }

    // Pose nodes in first-seen order over the states, so the layout follows the authored file.
    for (AnimatorControllerState& state : _states) {
        state.trackNodes.clear();
        const AnimationClip* clip = StateClip(static_cast<int>(&state - _states.data()));
        if (!clip) continue;
        for (const AnimationTrack& track : clip->Tracks()) {
            int node = -1;
            for (size_t n = 0; n < _nodePaths.size(); ++n)
                if (_nodePaths[n] == track.path) node = static_cast<int>(n);
            // Clips that animate the same path share one node: tracks A, B in one state and B, C
            // in the next give nodes A, B, C, with trackNodes {0, 1} and {1, 2}.
            if (node < 0) {
                node = static_cast<int>(_nodePaths.size());
                _nodePaths.push_back(track.path);
                _nodeChannels.push_back(0);
            }
            _nodeChannels[static_cast<size_t>(node)] |= track.Channels();
            state.trackNodes.push_back(node);
        }
    }
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindClip(std::string_view name) const {
    for (size_t i = 0; i < _clips.size(); ++i)
        if (_clips[i]->Name() == name) return static_cast<int>(i);
    return -1;
}

} // namespace tl
