#pragma once
// The world of scene objects: owns every object and component, runs their lifecycle (creation,
// activation, starts, deferred destruction), the per-scene systems and the routine runner.
// The frame order itself lives in Engine::Frame; the scene offers the phases it calls.

#include "platform/scene/SceneObject.h"
#include "platform/scene/SceneSystem.h"
#include "platform/time/RoutineRunner.h"

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace tl {

class Engine;

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& GetEngine() const { return _engine; }
    RoutineRunner& Routines() { return _routines; }

    // Creates an object, active, under `parent` (nullptr: a root). Its components' creation hooks
    // run as soon as they are added, unless activation is suspended (scene loading).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // A copy of `original` and its subtree under `parent`: same names, flags, layers, local
    // transforms and components with their registered fields; references into the copied subtree
    // point at the copy. Returns nullptr (and logs) if a component type is not registered.
    SceneObject* Clone(const SceneObject& original, SceneObject* parent);
    // Destroyed at the end of the frame: switch-off hooks, then destroy hooks, then memory.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    const std::vector<SceneObject*>& Roots() const { return _roots; }
    size_t ObjectCount() const { return _objects.size(); }
    // An object by path from the roots ("Canvas/Shop/Button").
    SceneObject* FindObject(std::string_view path) const;

    template <class T> T* FindFirst(bool includeInactive = false) const {
        for (SceneObject* r : _roots)
            if (T* t = r->FindInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindAll(std::vector<T*>& out, bool includeInactive = false) const {
        for (SceneObject* r : _roots)
            r->FindAllInSubtree<T>(out, includeInactive);
    }

    // Systems every scene gets when it is made (navigation must exist before the first load so
    // it can build the navmesh in SceneLoaded). Called by the libraries' registration functions.
    using SystemMaker = void (*)(Scene&);
    static void AddDefaultSystem(SystemMaker make);

    // The scene's instance of system S, created on first use.
    template <class S> S& System() {
        const std::type_index key(typeid(S));
        for (auto& [type, sys] : _systems)
            if (type == key) return static_cast<S&>(*sys);
        _systems.emplace_back(key, std::make_unique<S>(*this));
        return static_cast<S&>(*_systems.back().second);
    }
    template <class S> S* FindSystem() const {
        for (auto& [type, sys] : _systems)
            if (type == std::type_index(typeid(S))) return static_cast<S*>(sys.get());
        return nullptr;
    }

    // Loading: objects created while suspended are activated together by ResumeActivation, after
    // their fields were read.
    void SuspendActivation() { ++_activationSuspended; }
    void ResumeActivation();
    bool ActivationSuspended() const { return _activationSuspended > 0; }
    // Frees, without any hook, every object made since activation was suspended, and resumes.
    void DiscardPending();

    // Frame phases (called by Engine::Frame, in its order).
    void RunInputSampled();
    void RunFixedStep(float dt);
    void RunStarts();
    void RunFrameHooks();
    void RunRoutines() { _routines.Step(); }
    void RunNavigation(float dt);
    void RunAnimation(float dt);
    void RunAfterFrameHooks();
    void RunParticles(float gameDt, float realDt);
    void RunUi();
    void RunDestruction();
    void NotifySceneLoaded();
    void NotifyAppPause(bool paused);

    // Destroys every object that is not kept alive, at once (used when a new scene replaces this
    // one at the end of a frame).
    void DestroyAllButKeptAlive();

private:
    friend class SceneObject;
    friend class Component;

    void AddRoot(SceneObject& object);
    void RemoveRoot(SceneObject& object);
    void Refresh(Component& c);            // brings hooks in line with the active state
    void ActivateNew(SceneObject& object); // after suspension
    void DestroyNow(SceneObject& object);
    void SwitchOffForDestroy(SceneObject& object);
    void CallDestroyHooks(SceneObject& object);
    void FreeObject(SceneObject& object);

    Engine& _engine;
    RoutineRunner _routines;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<SceneObject*> _roots;
    std::vector<std::pair<std::type_index, std::unique_ptr<SceneSystem>>> _systems;
    std::vector<Ref<Component>> _startQueue;
    std::vector<Component*> _frameList; // started components, in start order
    size_t _frameListHoles = 0;
    // The started components that may use each per-frame hook, in start order: the ones found
    // to leave a hook as it is drop out of its list (see Component::OnFrame).
    struct HookList {
        std::vector<Component*> components;
        bool stale = false; // holds destroyed components: rebuilt from _frameList
    };
    HookList _frameHooks, _afterFrameHooks, _fixedStepHooks;
    template <typename Call> void RunHook(HookList& list, uint8_t hook, Call call);
    void MarkHookListsStale();
    std::vector<Ref<SceneObject>> _destroyObjects;
    std::vector<Ref<Component>> _destroyComponents;
    std::vector<SceneObject*> _suspendedRoots; // objects made while activation was suspended
    int _activationSuspended = 0;
};

} // namespace tl
