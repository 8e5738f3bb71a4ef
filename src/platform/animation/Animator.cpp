/*
 * Plays an animator controller on a scene object by advancing an AnimatorState, sampling a pose
 * and copying it to the nodes found under the object. Entry i of the bindings, the kept poses and
 * the state's pose belongs to node path i of the controller, and Bind sets up that pairing. Frames
 * skipped to save work are only counted, and CatchUp or Evaluate plays them through later. With
 * nodes on demand the pose waits in a kept copy, flagged as behind, until ApplyPose moves it to
 * the nodes. Events are dispatched last and from copies, because handlers may call back into this
 * class.
 */
#include "platform/animation/Animator.h"

#include "platform/animation/AnimationLoader.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/log/Log.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <array>

namespace tl {

// The strings are the names data uses, such as "_controller" in an Animator's JSON, so renaming a
// member must not change them.
void Animator::Reflect(TypeBuilder<Animator>& t) {
    t.Field("_controller", &Animator::_controller)
        .Field("_speed", &Animator::_speed)
        .Field("_keepStateOnDisable", &Animator::_keepStateOnDisable)
        .Field("_thinWhenFar", &Animator::_thinWhenFar)
        .Field("_nodesOnDemand", &Animator::_nodesOnDemand)
        .Method("SetTrigger", &Animator::SetTriggerFromData)
        .Method("ResetTrigger", &Animator::ResetTriggerFromData)
        .Method("Rebind", &Animator::Rebind);
}

// The order matters: the owed frames and the kept pose belong to the old state and bindings, so
// both are settled before those are dropped. The new state and bindings are made at the next
// evaluation, or earlier if a setter or Rebind needs the state.
void Animator::SetController(AssetRef<AnimatorController> controller) {
    CatchUp();
    ApplyPose();
    ++_bindVersion;
    _changed = true;
    _controller = std::move(controller);
    _state.reset();
    // With no old bindings to compare against, the next Bind takes a fresh rest pose from every
    // node it finds.
    _bindings.clear();
    _bound = false;
    // The list holds addresses of events inside the old controller's clips, which mean nothing for
    // the new one.
    _warnedEvents.clear();
}

// Creates the state on first use; the result is null only while there is no controller, so callers
// must check it.
AnimatorState* Animator::EnsureState() {
    if (!_state && _controller) _state = std::make_unique<AnimatorState>(_controller);
    return _state.get();
}

// Entry point for changes from outside: owed frames play first under the old parameters, so a
// trigger set now cannot take effect in time that has already passed. The changed flag ends the
// waiting, so the change is taken up on the next frame.
AnimatorState* Animator::ChangeState() {
    CatchUp();
    _changed = true;
    return EnsureState();
}

void Animator::CatchUp() {
    if (_waitedFrames == 0) return;
    const int frames = _waitedFrames;
    // Cleared before the update because an event handler below may set a parameter or read the
    // state, which comes back here; it then finds nothing owed instead of playing the same frames
    // twice.
    _waitedFrames = 0;
    if (!_state) return;
    // Plays the owed frames as separate steps of the waited length, without sampling a pose; the
    // nodes are left as they are.
    _state->Update(_waitedDt * _speed, frames, false);
    DispatchEvents();
}

// Accepts layer 0, and -1 as "no particular layer"; any other number is logged and refused.
bool Animator::CheckLayer(int layer) const {
    if (layer == 0 || layer == -1) return true;
    Log::Warning("{}: animator has one layer, not layer {}", Object().Path(), layer);
    return false;
}

// ---- parameters -------------------------------------------------------------------------------

bool Animator::SetTrigger(std::string_view name) {
    AnimatorState* s = ChangeState();
    return s && s->SetTrigger(name);
}
bool Animator::ResetTrigger(std::string_view name) {
    AnimatorState* s = ChangeState();
    return s && s->ResetTrigger(name);
}
bool Animator::SetBool(std::string_view name, bool value) {
    AnimatorState* s = ChangeState();
    return s && s->SetBool(name, value);
}
bool Animator::SetFloat(std::string_view name, float value) {
    AnimatorState* s = ChangeState();
    return s && s->SetFloat(name, value);
}
bool Animator::SetInteger(std::string_view name, int value) {
    AnimatorState* s = ChangeState();
    return s && s->SetInteger(name, value);
}
// Reading brings a waiting animator up to date: a trigger may have been used, time has passed.
bool Animator::GetBool(std::string_view name) const {
    // The const is only on the surface: catching up advances the state and may run event handlers,
    // so the caller must be ready for those during a read.
    const_cast<Animator*>(this)->CatchUp();
    return _state && _state->GetBool(name);
}
// Unlike GetBool this does not catch up, so owed frames stay owed; without a state the answer is
// 0.
float Animator::GetFloat(std::string_view name) const {
    return _state ? _state->GetFloat(name) : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    return _state ? _state->GetInteger(name) : 0;
}

// ---- playback ---------------------------------------------------------------------------------

bool Animator::Play(std::string_view stateName, int layer, float normalisedTime) {
    if (!CheckLayer(layer)) return false;
    AnimatorState* s = ChangeState();
    if (!s || !s->Play(stateName, normalisedTime)) {
        Log::Warning("{}: animator has no state \"{}\"", Object().Path(), stateName);
        return false;
    }
    return true;
}

// Asks the controller directly, so it neither creates a state nor plays owed frames. Index 0 is a
// valid state, hence the test against 0 and not for truth.
bool Animator::HasState(std::string_view stateName) const {
    return _controller && _controller->FindState(stateName) >= 0;
}

void Animator::Rebind() {
    _waitedFrames = 0; // back to the start: the time owed no longer counts
    _changed = true;
    if (AnimatorState* s = EnsureState()) s->Rebind();
    _bound = false;
    Bind();
}

AnimatorClipInfo Animator::GetCurrentClipInfo(int layer) const {
    const_cast<Animator*>(this)->CatchUp();
    if (!CheckLayer(layer) || !_state) return {};
    return _state->CurrentClipInfo();
}

AnimatorClipInfo Animator::GetFadingOutClipInfo(int layer) const {
    const_cast<Animator*>(this)->CatchUp();
    if (!CheckLayer(layer) || !_state) return {};
    return _state->PreviousClipInfo();
}

bool Animator::IsInTransition(int layer) const {
    const_cast<Animator*>(this)->CatchUp();
    return CheckLayer(layer) && _state && _state->IsInTransition();
}

// Counts through the handles, so a node that has moved out of the subtree but still exists is
// included.
size_t Animator::BoundNodeCount() const {
    return static_cast<size_t>(std::count_if(_bindings.begin(), _bindings.end(),
                                             [](const Binding& b) { return b.node.Get() != nullptr; }));
}

// ---- switching --------------------------------------------------------------------------------

void Animator::OnSwitchOn() {
    GetScene().System<AnimationSystem>().Add(*this);
}

// Leaves the system first, then settles time and pose, and only then rewinds. Rewinding earlier
// would lose the owed frames, and the nodes would miss the pose they were due.
void Animator::OnSwitchOff() {
    GetScene().System<AnimationSystem>().Remove(*this);
    CatchUp();   // paused where it would be
    ApplyPose(); // the nodes show the frozen pose to whoever reads them from now on
    // A disabled animator only pauses; an object switched off comes back from the start.
    if (!Object().ActiveInHierarchy() && !_keepStateOnDisable && _state) {
        _state->Rebind();
        _changed = true;
    }
}

// ---- evaluation -------------------------------------------------------------------------------

void Animator::Bind() {
    // Without a state there is nothing to bind to; the bound flag stays false, so a later
    // evaluation tries again.
    if (!_state) return;
    ApplyPose(); // through the old bindings: the nodes stand where the last pose put them
    ++_bindVersion;
    const AnimatorController& c = *_controller;
    const size_t count = c.NodePaths().size();
    // The previous bindings move to a kept buffer: rebinding a pooled object allocates nothing.
    std::swap(_bindings, _previousBindings);
    std::vector<Binding>& old = _previousBindings;
    // Reuses the storage swapped in from the older buffer. A path with no node keeps its entry,
    // with a null transform, so that later indices still match the pose.
    _bindings.assign(count, Binding{});
    for (size_t i = 0; i < count; ++i) {
        SceneObject* node = Object().Find(c.NodePaths()[i]);
        _bindings[i].channels = c.NodeChannels()[i];
        if (!node) {
            Log::Warning("{}: animator controller \"{}\" animates \"{}\", which is not under this object",
                         Object().Path(), c.Name(), c.NodePaths()[i]);
            continue;
        }
        _bindings[i].node = node;
        _bindings[i].transform = &node->GetTransform();
        // A node bound before keeps its rest pose; a new one rests where it stands now.
        if (i < old.size() && old[i].node.Get() == node) continue;
        const Transform& t = node->GetTransform();
        NodePose rest;
        rest.position = t.LocalPosition();
        rest.rotation = t.LocalRotation();
        rest.scale = t.LocalScale();
        rest.active = node->ActiveSelf();
        _state->SetRestPose(i, rest);
    }
    // Remembered so that a later difference shows nodes may have joined or left the subtree, and
    // the cached transform pointers must be checked before use.
    _bindingsVersion = GetTransform().SubtreeVersion();
    _bound = true;
    _nodesBehind = false;
    // The kept pose starts from what the nodes show now, so KeepPose flags only real differences;
    // this is also why the nodes no longer count as behind.
    _kept.assign(count, KeptPose{});
    for (size_t i = 0; i < count; ++i) {
        KeptPose& k = _kept[i];
        k.channels = _bindings[i].channels;
        if (const Transform* t = _bindings[i].transform) {
            k.position = t->LocalPosition();
            k.rotation = t->LocalRotation();
            k.scale = t->LocalScale();
        }
    }
}

// The nodes are brought up to date while the old mode still holds, since direct writing does not
// look at the kept pose.
void Animator::SetNodesOnDemand(bool onDemand) {
    if (onDemand == _nodesOnDemand) return;
    ApplyPose();
    _nodesOnDemand = onDemand;
    _bound = false; // the kept pose starts from the nodes at the next evaluation
}

// Returns the index into the controller's node paths, or -1. It compares the cached pointers only,
// so a node that CheckBindings found outside the subtree is no longer matched.
int Animator::BindingOf(const Transform& node) const {
    for (size_t i = 0; i < _bindings.size(); ++i)
        if (_bindings[i].transform == &node) return static_cast<int>(i);
    return -1;
}

// Takes the cached pointer when there is one, otherwise asks the handle; null means the node was
// never found or no longer exists. Callers compare the subtree version first, because the cached
// pointer is not checked here.
Transform* Animator::NodeTransform(const Binding& b) const {
    if (b.transform) return b.transform;
    SceneObject* moved = b.node.Get();
    return moved ? &moved->GetTransform() : nullptr;
}

// A node left this object's subtree since the last check: keep the pointers only of the nodes
// still under it. One that lives on elsewhere is still written, through its handle.
void Animator::CheckBindings() {
    const Transform& root = GetTransform();
    for (Binding& b : _bindings) {
        // Goes through the handle and never through the old pointer, which may belong to a node
        // that has been destroyed.
        SceneObject* node = b.node.Get();
        b.transform = node && node->GetTransform().IsChildOf(root) ? &node->GetTransform() : nullptr;
    }
    _bindingsVersion = root.SubtreeVersion();
}

void Animator::Evaluate(float dt, bool writePose) {
    if (!EnsureState()) return;
    if (!_bound) Bind();
    // The nodes lie about the heap: start fetching them now, and sampling the pose hides the wait.
    if (writePose && !_nodesOnDemand && GetTransform().SubtreeVersion() == _bindingsVersion)
        for (const Binding& b : _bindings)
            if (b.transform) b.transform->Prefetch();
    // Waited frames of the same length join this one in a single update: 3 waited frames of 0.02 s
    // and a dt of 0.02 give 4 steps of 0.02. With a dt of 0.03, CatchUp plays the 3 old steps
    // first and 1 step of 0.03 follows.
    int steps = 1;
    if (_waitedFrames > 0 && dt == _waitedDt) {
        steps += _waitedFrames;
        _waitedFrames = 0;
    } else {
        CatchUp();
    }
    // Cleared before the update, so a change made by an event handler further down stays flagged
    // and is taken up next frame.
    _changed = false;
    _state->Update(dt * _speed, steps, writePose);
    // Written before the events go out, so with direct writing the handlers find the nodes in this
    // frame's pose.
    if (writePose) WritePose();
    DispatchEvents();
}

void Animator::WritePose() {
    if (_nodesOnDemand) {
        KeepPose();
        return;
    }
    const std::vector<NodePose>& pose = _state->Pose();
    if (GetTransform().SubtreeVersion() != _bindingsVersion) CheckBindings();
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = _bindings[i];
        // Resolved anew for each binding, because switching an earlier node on or off may have run
        // hooks that moved or destroyed this one.
        Transform* bound = NodeTransform(b);
        if (!bound) continue;
        const uint8_t ch = b.channels;
        const NodePose& p = pose[i];
        Transform& t = *bound;
        const bool position = (ch & CHANNEL_POSITION) && t.LocalPosition() != p.position;
        const bool rotation = (ch & CHANNEL_ROTATION) && RotationMoves(b, t.LocalRotation(), p.rotation);
        if (position && rotation)
            t.SetLocalPose(p.position, p.rotation);
        else if (position)
            t.SetLocalPosition(p.position);
        else if (rotation)
            t.SetLocalRotation(p.rotation);
        // The transform may store a normalised rotation that differs from the pose's, so both
        // values are remembered on the binding, which RotationMoves receives with the next pose.
        if (rotation) {
            b.wroteRotation = true;
            b.writtenRotation = p.rotation;
            b.storedRotation = t.LocalRotation();
        }
        if ((ch & CHANNEL_SCALE) && t.LocalScale() != p.scale) t.SetLocalScale(p.scale);
        if (ch & CHANNEL_ACTIVE) WriteActive(b, p.active);
    }
}

// Skips nodes already in the wanted state, so the hooks of SetActive run only on a real change.
void Animator::WriteActive(Binding& b, bool active) {
    Transform* t = NodeTransform(b);
    if (!t || t->Object().ActiveSelf() == active) return;
    t->Object().SetActive(active); // its hooks may move nodes about
    if (GetTransform().SubtreeVersion() != _bindingsVersion) CheckBindings();
}

// The same choices as WritePose, made against the kept pose instead of the nodes, so that
// applying it leaves every node as writing each pose would have. (A kept rotation changes only
// here, so it is always the one last stored.)
void Animator::KeepPose() {
    const NodePose* pose = _state->Pose().data();
    KeptPose* kept = _kept.data();
    const size_t count = _kept.size();
    bool moved = false;
    for (size_t i = 0; i < count; ++i) {
        KeptPose& k = kept[i];
        const NodePose& p = pose[i];
        const uint8_t ch = k.channels;
        if ((ch & CHANNEL_POSITION) && k.position != p.position) {
            k.position = p.position;
            moved = true;
        }
        // A rotation is compared with the raw value last taken as well as with the normalised one.
        // If the pose gives a quaternion of length 2, the kept one has length 1 and never equals
        // it; without the second test the same pose would count as movement on each frame.
        if ((ch & CHANNEL_ROTATION) && k.rotation != p.rotation && !(k.took && p.rotation == k.taken)) {
            k.rotation = glm::normalize(p.rotation);
            k.taken = p.rotation;
            k.took = true;
            moved = true;
        }
        if ((ch & CHANNEL_SCALE) && k.scale != p.scale) {
            k.scale = p.scale;
            moved = true;
        }
        // Active flags reach the nodes at once even in this mode; ApplyPose does not write them.
        if (ch & CHANNEL_ACTIVE) WriteActive(_bindings[i], p.active);
    }
    // Stays set across poses that move nothing, until ApplyPose has delivered the earlier
    // movement.
    _nodesBehind = _nodesBehind || moved;
}

// Cheap to call when nothing is pending. Only channels the controller animates are written, and
// only where the node differs from the kept pose.
void Animator::ApplyPose() {
    if (!_nodesBehind) return;
    _nodesBehind = false;
    if (GetTransform().SubtreeVersion() != _bindingsVersion) CheckBindings();
    for (size_t i = 0; i < _bindings.size(); ++i) {
        const Binding& b = _bindings[i];
        const KeptPose& k = _kept[i];
        Transform* t = NodeTransform(b);
        if (!t) continue;
        const uint8_t ch = b.channels;
        const bool position = (ch & CHANNEL_POSITION) && t->LocalPosition() != k.position;
        const bool rotation = (ch & CHANNEL_ROTATION) && t->LocalRotation() != k.rotation;
        // The rotation as the pose gave it: the transform normalises it to the kept one.
        const glm::quat& q = k.took ? k.taken : k.rotation;
        if (position && rotation)
            t->SetLocalPose(k.position, q);
        else if (position)
            t->SetLocalPosition(k.position);
        else if (rotation)
            t->SetLocalRotation(q);
        if ((ch & CHANNEL_SCALE) && t->LocalScale() != k.scale) t->SetLocalScale(k.scale);
    }
}

// Needs a state, which the callers have checked. Events go out in the order the update reported
// them.
void Animator::DispatchEvents() {
    if (_state->Events().empty()) return;
    // A handler may replace the controller or play another state: work from copies.
    const std::shared_ptr<const AnimatorController> keep = _controller;
    // A fixed array avoids an allocation, and relies on one update reporting no more than this
    // many events.
    std::array<AnimationEventHit, AnimatorState::MAX_EVENTS_PER_UPDATE> hits;
    const size_t count = _state->Events().size();
    std::copy(_state->Events().begin(), _state->Events().end(), hits.begin());
    for (size_t i = 0; i < count; ++i) {
        if (!IsActiveAndEnabled()) return; // a handler switched this animator off
        const AnimationEvent& e = *hits[i].event;
        MethodArg arg;
        switch (e.argType) {
        case AnimationEventArgType::Float:
            arg = e.floatArg;
            break;
        case AnimationEventArgType::Int:
            arg = e.intArg;
            break;
        case AnimationEventArgType::String:
            arg = e.stringArg;
            break;
        case AnimationEventArgType::None:
            break;
        }
        if (InvokeMethodOn(Object(), e.method, arg)) continue;
        // Warns once per event, recognised by its address; a looping clip would otherwise log the
        // same missing method on each pass.
        if (std::find(_warnedEvents.begin(), _warnedEvents.end(), &e) != _warnedEvents.end()) continue;
        _warnedEvents.push_back(&e);
        const AnimationClip* clip = keep->StateClip(hits[i].state);
        Log::Warning("{}: no component has the method \"{}\" of an event of clip \"{}\"", Object().Path(),
                     e.method, clip ? clip->Name() : std::string());
    }
}

} // namespace tl
