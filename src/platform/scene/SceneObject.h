#pragma once
// A node of the scene: a name, an own active flag, a layer (0-31), a transform and components.
// "Active in the hierarchy" means its own flag and those of all its ancestors are on.

#include "platform/scene/Component.h"
#include "platform/scene/EngineObject.h"
#include "platform/scene/Transform.h"

#include <memory>
#include <string>
#include <vector>

namespace tl {

class Scene;

class SceneObject final : public EngineObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    Scene& GetScene() const { return *_scene; }
    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }

    int Layer() const { return _layer; }
    void SetLayer(int layer) { _layer = layer & 31; }

    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    // Survives the loading of other scenes (with its children) until the application ends.
    bool KeepAlive() const { return _keepAlive; }
    void SetKeepAlive(bool keep) { _keepAlive = keep; }

    SceneObject* Parent() const;
    void SetParent(SceneObject* parent, bool keepWorld = true);
    // A descendant by path of names ("Body/Head"); "" is this object.
    SceneObject* Find(std::string_view path) const;
    // The path of names from the scene root, for messages.
    std::string Path() const;

    // Components.
    template <class T, class... Args> T& Add(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        AddComponent(std::move(c));
        return ref;
    }
    Component& AddComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T> T* Get() const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) return t;
        return nullptr;
    }
    template <class T> void GetAll(std::vector<T*>& out) const {
        for (const auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyed) out.push_back(t);
    }
    // First T in this subtree, in hierarchy order (this object first).
    template <class T> T* FindInSubtree(bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return nullptr;
        if (T* t = Get<T>()) return t;
        for (Transform* c : _transform.Children())
            if (T* t = c->Object().FindInSubtree<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void FindAllInSubtree(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !_activeInHierarchy) return;
        GetAll<T>(out);
        for (Transform* c : _transform.Children())
            c->Object().FindAllInSubtree<T>(out, includeInactive);
    }
    // First T on this object or its ancestors.
    template <class T> T* FindInParents() const {
        for (const SceneObject* o = this; o; o = o->Parent())
            if (T* t = o->Get<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    friend class Transform;

    int RootIndex() const;
    void SetRootIndex(int index);
    void SetParentObject(SceneObject* parent, bool keepWorld);
    void RefreshActive(); // recomputes _activeInHierarchy for this subtree and runs the hooks

    Scene* _scene;
    std::string _name;
    Transform _transform;
    std::vector<std::unique_ptr<Component>> _components;
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false; // false until the scene activates the object
    bool _keepAlive = false;
    bool _destroyQueued = false;
    bool _pendingActivation = false; // made while the scene's activation was suspended
    size_t _sceneIndex = 0;
};

} // namespace tl
