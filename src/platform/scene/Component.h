#pragma once
// A behaviour attached to a scene object. The scene calls its hooks at fixed points of the
// frame (see Engine::Frame): created on the object's first activation, start once before its
// first frame, per-frame, after-frame and fixed-step hooks while it is switched on (its object
// active in the hierarchy and the component enabled), switched on/off on every change of that,
// destroyed at the end of the frame it was destroyed in, and physics callbacks.
// Components own their routines: switching the object off or destroying it ends them all;
// disabling the component does not.

#include "platform/scene/EngineObject.h"
#include "platform/time/Routine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace tl {

class Collider;
class Engine;
class Scene;
class SceneObject;
class Transform;
struct TypeInfo;
class Component;

// What a component found wrong with the data just loaded: the component at fault (its own
// description is where the error points), the field ("" for the component as a whole) and what
// was expected there.
struct LoadProblem {
    const Component* at = nullptr;
    std::string field;
    std::string expected;
};

class Component : public EngineObject {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& Object() const { return *_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;
    Engine& GetEngine() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsStarted() const { return _started; }
    const TypeInfo* Type() const { return _type; }

    // Routines owned by this component.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineId id) const;

    // Called once a load has made every object and set every field, before anything starts: data
    // that cannot work together (indices that must agree across objects) fails the load here.
    virtual std::optional<LoadProblem> CheckLoaded() const { return std::nullopt; }

    // App-level notification that the application went to the background or came back.
    virtual void OnAppPause(bool paused) {}

    // Physics callbacks, delivered to the components of the object whose collider is the trigger
    // (or one of the two touching solids).
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    virtual void OnContactEnter(Collider& other) {}
    virtual void OnContactExit(Collider& other) {}

protected:
    virtual void OnCreate() {}
    virtual void OnStart() {}
    // A component that leaves one of these three as it is reaches it once; from then on the scene
    // leaves it out of that hook's list, so a crowd of objects costs only the hooks it uses.
    virtual void OnFrame() { _unusedHooks |= HOOK_FRAME; }
    virtual void OnAfterFrame() { _unusedHooks |= HOOK_AFTER_FRAME; }
    virtual void OnFixedStep() { _unusedHooks |= HOOK_FIXED_STEP; }
    virtual void OnSwitchOn() {}
    virtual void OnSwitchOff() {}
    virtual void OnDestroy() {}

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    const TypeInfo* _type = nullptr;
    bool _enabled = true;
    bool _created = false;
    bool _switchedOn = false;
    bool _started = false;
    bool _startQueued = false;
    bool _destroyQueued = false;
    bool _destroyed = false;
    size_t _frameIndex = SIZE_MAX; // place in the scene's per-frame list once started
    static constexpr uint8_t HOOK_FRAME = 1, HOOK_AFTER_FRAME = 2, HOOK_FIXED_STEP = 4;
    uint8_t _unusedHooks = 0; // the per-frame hooks found not overridden
};

} // namespace tl
