/*
 * Keeps a scene node's parent links, active state and component list in step with the scene that
 * owns the root list. Parenthood is stored in the transforms alone, so object-level lookups go
 * through them and map the result back to objects. Both SetParent entry points end in
 * SetParentObject, which relinks the node, repairs its pose and then calls RefreshActive, since a
 * new parent can switch a whole subtree on or off.
 */
#include "platform/scene/SceneObject.h"

#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

#include <algorithm>

namespace tl {

SceneObject::SceneObject(Scene& scene, std::string name)
    : _scene(&scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Parent() const {
    Transform* p = _transform.Parent();
    return p ? &p->Object() : nullptr;
}

void SceneObject::SetParent(SceneObject* parent, bool keepWorld) {
    SetParentObject(parent, keepWorld);
}

void SceneObject::SetParentObject(SceneObject* parent, bool keepWorld) {
    if (parent == Parent()) return;
    if (parent && parent->_transform.IsChildOf(_transform)) return; // would make a cycle
    // The world pose must be read while the old parent is still linked; after the detach the same
    // calls would give a different result.
    const glm::vec3 worldPos = _transform.Position();
    const glm::quat worldRot = _transform.Rotation();
    const glm::vec3 worldScale = _transform.LossyScale();
    if (_transform._parent)
        _transform.DetachFromParent();
    else
        _scene->RemoveRoot(*this);
    if (parent) {
        _transform._parent = &parent->_transform;
        parent->_transform._children.push_back(&_transform);
    } else {
        _scene->AddRoot(*this);
    }
    if (keepWorld) {
        const glm::vec3 parentScale = parent ? parent->_transform.LossyScale() : glm::vec3(1.0f);
        // A world scale of 6 under a parent scaled by 2 becomes 3 locally; the floor avoids
        // dividing by zero. No MarkDirty is needed here because SetPose does it.
        _transform._localScale = worldScale / glm::max(parentScale, glm::vec3(1e-6f));
        _transform.SetPose(worldPos, worldRot);
    } else {
        _transform.MarkDirty();
    }
    RefreshActive();
}

SceneObject* SceneObject::Find(std::string_view path) const {
    Transform* t = _transform.Find(path);
    return t ? &t->Object() : nullptr;
}

std::string SceneObject::Path() const {
    std::string p = _name;
    for (const SceneObject* o = Parent(); o; o = o->Parent())
        p = o->_name + "/" + p;
    return p;
}

int SceneObject::RootIndex() const {
    const auto& roots = _scene->Roots();
    auto it = std::find(roots.begin(), roots.end(), this);
    return static_cast<int>(it - roots.begin());
}

// Only valid for a root, as the erase needs the object to be in the list. Clamping follows the
// removal: with four roots, index 9 becomes 3, the last place.
void SceneObject::SetRootIndex(int index) {
    auto& roots = _scene->_roots;
    roots.erase(std::find(roots.begin(), roots.end(), this));
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._object = this;
    // typeid on the reference gives the most derived type, so a component added through the base
    // pointer still finds its own registration.
    if (!c._type) c._type = TypeRegistry::Global().Find(std::type_index(typeid(c)));
    _components.push_back(std::move(component));
    if (_activeInHierarchy) _scene->Refresh(c);
    return c;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const SceneObject* parent = Parent();
    const bool parentActive = parent ? parent->_activeInHierarchy : true;
    // The parent's cached flag already covers all higher ancestors. An object queued for
    // destruction or awaiting activation counts as off whatever its own flag says.
    const bool now = _activeSelf && parentActive && !_destroyQueued && !_pendingActivation;
    // Children depend on this object only through the cached flag, so an unchanged result ends the
    // walk here.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    // Indices, not iterators: a hook may add components or children.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (!now) _scene->_routines.StopAll(&c);
        _scene->Refresh(c);
    }
    for (size_t i = 0; i < _transform._children.size(); ++i)
        _transform._children[i]->Object().RefreshActive();
}

} // namespace tl
