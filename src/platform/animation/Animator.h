#pragma once
// Plays an AnimatorController on its object: keeps the run-time state, binds the controller's
// animated paths to child nodes ("" is this object), and once per frame in the animation phase
// (through AnimationSystem) advances on game time, writes the pose into the nodes and calls the
// clip events' methods on the components of this object.
//
// Only channels some clip of the controller animates are written, and only when they change;
// position and rotation of a node go in with one transform change. The nodes' transforms are
// written through pointers kept from the bind, checked again whenever a node leaves this
// object's subtree (Transform::SubtreeVersion), so a destroyed node is never written.
// With `_nodesOnDemand` (crowd figures) the pose goes into a compact buffer per animator instead
// (KeptPoses: what each node's transform would hold), which a PartsRenderer on this object draws
// from; the nodes' transforms are written only when something asks (ApplyPose), and always before
// the animator binds again or is switched off. Whoever reads or moves such an animator's nodes
// calls ApplyPose first; the active channel is still written to the nodes at once.
// Disabling the component freezes the pose where it is and keeps the state; switching its object
// off starts it afresh (entry state, default parameters) unless `_keepStateOnDisable` is set.
// There is one layer: layer arguments other than 0 and -1 are ignored with a warning.

#include "platform/animation/AnimatorState.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

class SceneObject;

class Animator : public Component {
public:
    static void Reflect(TypeBuilder<Animator>& t);

    // Setting a controller starts it afresh and binds it on the next evaluation.
    void SetController(AssetRef<AnimatorController> controller);
    const AnimatorController* Controller() const { return _controller.get(); }

    // Parameters. Setters return false for an unknown name, a parameter of another type, or no
    // controller; getters then read false / 0.
    bool SetTrigger(std::string_view name);
    bool ResetTrigger(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool SetFloat(std::string_view name, float value);
    bool SetInteger(std::string_view name, int value);
    bool GetBool(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    int GetInteger(std::string_view name) const;

    // Playback.
    // Switches to a state at a normalised time at once; false for an unknown state.
    bool Play(std::string_view stateName, int layer = -1, float normalisedTime = 0.0f);
    bool HasState(std::string_view stateName) const;
    // Back to the entry state with default parameters, and the nodes found again by path.
    void Rebind();
    AnimatorClipInfo GetCurrentClipInfo(int layer = 0) const;
    AnimatorClipInfo GetFadingOutClipInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    // Multiplies the time step (0 holds the pose; events need time to pass).
    float Speed() const { return _speed; }
    void SetSpeed(float speed) {
        CatchUp();
        _speed = speed;
    }
    // Far away or off-screen, the pose may be written less often (see AnimationSystem). Meant for
    // crowds of small figures; off by default.
    bool ThinWhenFar() const { return _thinWhenFar; }
    void SetThinWhenFar(bool thin) { _thinWhenFar = thin; }

    // The pose kept in a buffer, the nodes written on demand (see the top of this file).
    bool NodesOnDemand() const { return _nodesOnDemand; }
    void SetNodesOnDemand(bool onDemand);
    // Brings the nodes' transforms up to the kept pose (nothing to do when they are).
    void ApplyPose();
    // What one bound node's transform holds, or would once the pose is applied: the channels
    // the controller animates (others are the transform's own).
    struct KeptPose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // normalised as the transform keeps it
        glm::vec3 scale{1.0f};
        uint8_t channels = 0;
        bool took = false;                       // a pose's rotation was taken since the bind
        glm::quat taken{1.0f, 0.0f, 0.0f, 0.0f}; // the last one, as the pose gave it
    };
    // One per bound path (BindingOf); valid while PoseKept() and BindVersion() stays the same.
    bool PoseKept() const { return _nodesOnDemand && _bound; }
    const std::vector<KeptPose>& KeptPoses() const { return _kept; }
    int BindingOf(const Transform& node) const;
    uint32_t BindVersion() const { return _bindVersion; }

    // Called by AnimationSystem in the animation phase. Without `writePose` time, state and
    // events advance but the pose is neither sampled nor written (see AnimationSystem's detail).
    // Frames it was told to wait (Wait) are advanced in this evaluation too.
    void Evaluate(float dt, bool writePose = true);
    // A thinned animator whose pose is not due may leave its state machine alone for a frame:
    // the frames are counted and the next evaluation advances by all of them at once, to the
    // same times and with the same events in order (AnimatorState::Update with steps). It may
    // not while something changed it since its last evaluation (a parameter, a state), which
    // then takes effect on the very next frame as it would have otherwise, and only for frames
    // of one length. Reading or changing its state first brings it up to date (CatchUp).
    bool MayWait(float dt) const {
        return !_changed && _state && _bound && _waitedFrames < MAX_WAIT_FRAMES &&
               (_waitedFrames == 0 || dt == _waitedDt);
    }
    void Wait(float dt) {
        _waitedDt = dt;
        ++_waitedFrames;
    }
    // Advances by the frames waited (no pose is written), dispatching the events crossed.
    void CatchUp();
    const AnimatorState* State() const { return _state.get(); }
    // Nodes found at the last bind (the controller's paths that exist under this object).
    size_t BoundNodeCount() const;

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class AnimationSystem;

    struct Binding {
        Ref<SceneObject> node;
        // The node's transform while it is known to sit under this object, written without a
        // handle look-up; null when the node is gone or was moved elsewhere (then `node` decides).
        Transform* transform = nullptr;
        uint8_t channels = 0;
        // The transform keeps rotations normalised, so it rarely holds the pose's quaternion
        // bit for bit; what was last written and what the transform made of it tell whether
        // the pose moved since.
        bool wroteRotation = false;
        glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::quat storedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // Whether a node holding `held` must take the pose's rotation `pose`.
    static bool RotationMoves(const Binding& b, const glm::quat& held, const glm::quat& pose) {
        return held != pose && !(b.wroteRotation && held == b.storedRotation && pose == b.writtenRotation);
    }

    static constexpr int MAX_WAIT_FRAMES = 60;

    AnimatorState* EnsureState();
    AnimatorState* ChangeState(); // caught up, and marked changed
    bool CheckLayer(int layer) const;
    void Bind();
    void CheckBindings();
    void WritePose();
    void KeepPose();
    Transform* NodeTransform(const Binding& b) const;
    void WriteActive(Binding& b, bool active);
    void DispatchEvents();
    void SetTriggerFromData(const std::string& name) { SetTrigger(name); }
    void ResetTriggerFromData(const std::string& name) { ResetTrigger(name); }

    AssetRef<AnimatorController> _controller;
    float _speed = 1.0f;
    bool _keepStateOnDisable = false;
    bool _thinWhenFar = false;
    bool _nodesOnDemand = false;

    std::unique_ptr<AnimatorState> _state;
    std::vector<Binding> _bindings;         // one per pose node
    std::vector<Binding> _previousBindings; // the last ones, while binding again
    bool _bound = false;
    std::vector<KeptPose> _kept; // parallel to _bindings while the nodes are written on demand
    bool _nodesBehind = false;   // the kept pose has moved since it was last applied
    uint32_t _bindVersion = 0;
    int _waitedFrames = 0; // frames of _waitedDt not yet advanced (see Wait)
    float _waitedDt = 0.0f;
    bool _changed = true;          // changed since the last evaluation
    uint32_t _bindingsVersion = 0; // this object's subtree version when the transforms were checked
    std::vector<const AnimationEvent*> _warnedEvents; // events without a receiver, told once
    // Kept by AnimationSystem: index in its list, where it was last found (near band, far, ...),
    // last frame written, next frame due.
    size_t _systemIndex = SIZE_MAX;
    uint8_t _detailPlace = 0;
    uint64_t _lastPoseFrame = UINT64_MAX; // none yet
    uint64_t _poseDueFrame = 0;
};

} // namespace tl
