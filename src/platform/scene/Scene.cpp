/*
 * Owns the objects and takes their components through creation, switching on, start and
 * destruction. Being switched on queues a component for RunStarts; once started it sits in
 * _frameList, from which the per-frame hook lists are rebuilt when stale. Destroy only queues, and
 * RunDestruction later runs the hooks and frees the memory. Freed components leave null holes in
 * _frameList until RunDestruction closes them, so readers of that list must test for null.
 */
#include "platform/scene/Scene.h"

#include "platform/log/Log.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>

namespace tl {

class Engine;
const Clock& EngineClock(const Engine& engine); // Engine.cpp

namespace {
std::vector<Scene::SystemMaker>& DefaultSystems() {
    static std::vector<Scene::SystemMaker> makers;
    return makers;
}
} // namespace

void Scene::AddDefaultSystem(SystemMaker make) {
    auto& makers = DefaultSystems();
    // Makers are compared by address, so adding one twice has no effect. Scenes already built do
    // not get a new one.
    if (std::find(makers.begin(), makers.end(), make) == makers.end()) makers.push_back(make);
}

Scene::Scene(Engine& engine) : _engine(engine), _routines(EngineClock(engine)) {
    for (SystemMaker make : DefaultSystems())
        make(*this);
}

Scene::~Scene() {
    // Tear down without hooks: the process or the test is over.
    _systems.clear();
    _roots.clear();
    _objects.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    auto owned = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& o = *owned;
    // Must stay equal to the object's position in _objects: FreeObject uses it to find the owning
    // slot.
    o._sceneIndex = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o._transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&o._transform);
    } else {
        _roots.push_back(&o);
    }
    if (_activationSuspended > 0) {
        // Children are listed too, not only roots, in creation order.
        o._pendingActivation = true;
        _suspendedRoots.push_back(&o);
    } else {
        o.RefreshActive();
    }
    return o;
}

void Scene::AddRoot(SceneObject& object) {
    _roots.push_back(&object);
}

void Scene::RemoveRoot(SceneObject& object) {
    auto it = std::find(_roots.begin(), _roots.end(), &object);
    if (it != _roots.end()) _roots.erase(it);
}

// Root names may repeat, so when the rest of the path is not found below one root, the next root
// of that name is tried. "Canvas/Shop" looks for "Shop" below each root called "Canvas".
SceneObject* Scene::FindObject(std::string_view path) const {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (SceneObject* r : _roots)
        if (r->Name() == first) {
            if (slash == std::string_view::npos) return r;
            if (SceneObject* o = r->Find(path.substr(slash + 1))) return o;
        }
    return nullptr;
}

void Scene::ResumeActivation() {
    // Suspensions nest: only the call that brings the counter to zero activates.
    if (_activationSuspended == 0 || --_activationSuspended > 0) return;
    std::vector<SceneObject*> made;
    // Hooks run below may suspend and create objects again; those must go into a fresh list, not
    // the one being walked.
    made.swap(_suspendedRoots);
    for (SceneObject* o : made)
        o->_pendingActivation = false;
    // Parents before children: an object's RefreshActive walks down its subtree.
    for (SceneObject* o : made) {
        const SceneObject* p = o->Parent();
        // Below an inactive parent, an object is left to an ancestor from the same batch. If
        // inactive R and its child C are both new, C is skipped; if R existed before, C is
        // refreshed itself.
        if (!p || !p->_activeInHierarchy) {
            bool underMade = false;
            for (const SceneObject* a = p; a; a = a->Parent())
                if (std::find(made.begin(), made.end(), a) != made.end()) underMade = true;
            if (underMade) continue;
        }
        o->RefreshActive();
    }
}

void Scene::DiscardPending() {
    // FreeObject frees a whole subtree, so freeing a parent first would leave dangling child
    // pointers in this list.
    std::vector<SceneObject*> made;
    made.swap(_suspendedRoots);
    // Creation order puts parents first, so the reverse frees leaves first.
    for (size_t i = made.size(); i-- > 0;)
        FreeObject(*made[i]);
    if (_activationSuspended > 0) --_activationSuspended;
}

// Each flag is set before its hook runs, so a hook that leads back here does not run twice.
// Creation needs only an active object: a disabled component is created but not switched on.
void Scene::Refresh(Component& c) {
    if (c._destroyed) return;
    SceneObject& o = *c._object;
    if (o._activeInHierarchy && !c._created) {
        c._created = true;
        c.OnCreate();
    }
    // Worked out after OnCreate, since that hook may have changed the active or enabled state.
    const bool want = o._activeInHierarchy && c._enabled && !c._destroyed;
    if (want && !c._switchedOn) {
        c._switchedOn = true;
        c.OnSwitchOn();
        // The queued flag stops a component that goes off and on again before RunStarts from being
        // queued twice.
        if (!c._started && !c._startQueued) {
            c._startQueued = true;
            _startQueue.emplace_back(&c);
        }
    } else if (!want && c._switchedOn) {
        c._switchedOn = false;
        c.OnSwitchOff();
    }
}

void Scene::RunStarts() {
    // Components switched on by a start hook start in the same pass.
    for (size_t i = 0; i < _startQueue.size(); ++i) {
        Component* c = _startQueue[i].Get();
        if (!c) continue;
        c->_startQueued = false;
        if (c->_started || !c->_switchedOn) continue; // re-queued when switched on again
        c->_started = true;
        c->_frameIndex = _frameList.size();
        _frameList.push_back(c);
        // A stale list is left alone, because its rebuild takes the component from _frameList
        // anyway.
        for (HookList* list : {&_frameHooks, &_afterFrameHooks, &_fixedStepHooks})
            if (!list->stale) list->components.push_back(c);
        c->OnStart();
    }
    _startQueue.clear();
}

// Compacts the list while calling. If B of A, B, C turns out not to use the hook, C moves to slot
// 1 and the size becomes 2. A switched-off component is not called but keeps its place.
template <typename Call> void Scene::RunHook(HookList& list, uint8_t hook, Call call) {
    if (list.stale) {
        list.components.clear();
        for (Component* c : _frameList)
            if (c && !(c->_unusedHooks & hook)) list.components.push_back(c);
        list.stale = false;
    }
    // Components start only between hooks and are freed only after them, so the list holds
    // still while it runs; the ones found not to use the hook are dropped as it goes.
    std::vector<Component*>& components = list.components;
    size_t kept = 0;
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i];
        if (c->_switchedOn) call(*c);
        if (!(c->_unusedHooks & hook)) components[kept++] = c;
    }
    components.resize(kept);
}

void Scene::MarkHookListsStale() {
    _frameHooks.stale = _afterFrameHooks.stale = _fixedStepHooks.stale = true;
}

void Scene::RunFrameHooks() {
    RunHook(_frameHooks, Component::HOOK_FRAME, [](Component& c) { c.OnFrame(); });
}

void Scene::RunAfterFrameHooks() {
    RunHook(_afterFrameHooks, Component::HOOK_AFTER_FRAME, [](Component& c) { c.OnAfterFrame(); });
}

void Scene::RunFixedStep(float dt) {
    RunHook(_fixedStepHooks, Component::HOOK_FIXED_STEP, [](Component& c) { c.OnFixedStep(); });
    // Walked by index because a step may call System<S>() and append to _systems, which can move
    // its storage.
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->FixedStep(dt);
}

void Scene::RunInputSampled() {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->InputSampled();
}

void Scene::RunNavigation(float dt) {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->Navigation(dt);
}

void Scene::RunAnimation(float dt) {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->Animation(dt);
}

void Scene::RunParticles(float gameDt, float realDt) {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->Particles(gameDt, realDt);
}

void Scene::RunUi() {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->Ui();
}

void Scene::NotifySceneLoaded() {
    for (size_t i = 0; i < _systems.size(); ++i)
        _systems[i].second->SceneLoaded();
}

void Scene::NotifyAppPause(bool paused) {
    for (size_t i = 0; i < _frameList.size(); ++i)
        if (Component* c = _frameList[i]; c && c->_switchedOn) c->OnAppPause(paused);
}

void Scene::Destroy(SceneObject& object) {
    // The flag is set only in SwitchOffForDestroy, so two calls in one frame queue the object
    // twice; RunDestruction allows for that.
    if (object._destroyQueued) return;
    _destroyObjects.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component._destroyQueued) return;
    component._destroyQueued = true;
    _destroyComponents.emplace_back(&component);
}

// Marks the whole subtree. RunDestruction reads the marks to find the top-most objects.
void Scene::SwitchOffForDestroy(SceneObject& object) {
    object._destroyQueued = true;
    object.RefreshActive(); // runs the switch-off hooks and ends the routines of the subtree
    for (Transform* c : object._transform._children)
        SwitchOffForDestroy(c->Object());
}

void Scene::CallDestroyHooks(SceneObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (c._destroyed) continue;
        // Set before the hook, so a component reached again through a second queue entry gets
        // OnDestroy once.
        c._destroyed = true;
        if (c._created) c.OnDestroy();
    }
    for (size_t i = 0; i < object._transform._children.size(); ++i)
        CallDestroyHooks(object._transform._children[i]->Object());
}

void Scene::FreeObject(SceneObject& object) {
    // Each freed child detaches itself from this object, which is what ends the loop.
    while (!object._transform._children.empty())
        FreeObject(object._transform._children.back()->Object());
    for (auto& c : object._components) {
        _routines.StopAll(c.get());
        if (c->_frameIndex != SIZE_MAX) {
            _frameList[c->_frameIndex] = nullptr;
            ++_frameListHoles;
            MarkHookListsStale();
        }
    }
    if (object._transform._parent)
        object._transform.DetachFromParent();
    else
        RemoveRoot(object);
    const size_t index = object._sceneIndex;
    // Freeing index 1 of 4 objects moves the one at index 3 into slot 1 and corrects its index.
    std::swap(_objects[index], _objects.back());
    _objects[index]->_sceneIndex = index;
    _objects.pop_back(); // frees the object, its components and their handles
}

void Scene::RunDestruction() {
    // Everything destroyed this frame: switch-off hooks first, then destroy hooks, then memory.
    while (!_destroyObjects.empty() || !_destroyComponents.empty()) {
        // The queues are emptied before hooks run, so a Destroy made by a hook is handled by
        // another round of the loop.
        std::vector<SceneObject*> objects;
        for (auto& r : _destroyObjects)
            if (SceneObject* o = r.Get()) objects.push_back(o);
        _destroyObjects.clear();
        std::vector<Component*> components;
        for (auto& r : _destroyComponents)
            if (Component* c = r.Get()) components.push_back(c);
        _destroyComponents.clear();

        for (SceneObject* o : objects)
            SwitchOffForDestroy(*o);
        for (Component* c : components) {
            _routines.StopAll(c);
            c->_destroyed = true; // Refresh then switches it off
            // Refresh returns at once for a component marked destroyed, so it is switched off by
            // hand here.
            if (c->_switchedOn) {
                c->_switchedOn = false;
                c->OnSwitchOff();
            }
        }
        for (SceneObject* o : objects)
            CallDestroyHooks(*o);
        // These were marked destroyed above, so CallDestroyHooks passed them over even if their
        // object was queued too.
        for (Component* c : components)
            if (c->_created) c->OnDestroy();

        // An object may sit under another destroyed one: free the top-most only.
        std::vector<Ref<SceneObject>> tops;
        for (SceneObject* o : objects) {
            bool covered = false;
            for (SceneObject* a = o->Parent(); a && !covered; a = a->Parent())
                covered = a->_destroyQueued;
            // If A and its child B are both queued, only A is listed, since freeing A frees B.
            if (!covered) tops.emplace_back(o);
        }
        for (Component* c : components) {
            SceneObject& o = *c->_object;
            if (o._destroyQueued) continue; // gone with its object
            if (c->_frameIndex != SIZE_MAX) {
                // Left as a hole, because erasing would shift the positions that other components
                // hold in _frameIndex.
                _frameList[c->_frameIndex] = nullptr;
                ++_frameListHoles;
                MarkHookListsStale();
            }
            auto it = std::find_if(o._components.begin(), o._components.end(),
                                   [c](const auto& p) { return p.get() == c; });
            if (it != o._components.end()) o._components.erase(it);
        }
        for (auto& r : tops)
            if (SceneObject* o = r.Get()) FreeObject(*o);
    }
    if (_frameListHoles > 0) {
        size_t out = 0;
        // [A, null, C] becomes [A, C] and C's index goes from 2 to 1; start order is kept.
        for (Component* c : _frameList)
            if (c) {
                c->_frameIndex = out;
                _frameList[out++] = c;
            }
        _frameList.resize(out);
        _frameListHoles = 0;
    }
}

void Scene::DestroyAllButKeptAlive() {
    // A kept-alive object survives with its children, so it leaves a parent that does not.
    for (size_t i = 0; i < _objects.size(); ++i) {
        SceneObject& o = *_objects[i];
        if (o._keepAlive && o.Parent()) o.SetParent(nullptr, true);
    }
    for (SceneObject* r : std::vector<SceneObject*>(_roots))
        if (!r->_keepAlive) Destroy(*r);
    RunDestruction();
}

} // namespace tl
