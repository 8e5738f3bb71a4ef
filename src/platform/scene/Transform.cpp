/*
 * Stores local pose values and derives world values from them on demand. Setters write local
 * values, converting from world space through the parent where needed, and end in MarkDirty, which
 * invalidates the subtree; LocalToWorld later rebuilds the cached matrix, ancestors first. World
 * rotation is instead multiplied up the parent chain, so scale never enters it. Child lists hold
 * plain pointers, and relinking goes through SceneObject so that the scene's root list and active
 * flags follow.
 */
#include "platform/scene/Transform.h"

#include "platform/math/Euler.h"
#include "platform/scene/SceneObject.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include <algorithm>
#include <string_view>

namespace tl {

void Transform::MarkDirty() {
    // A clean transform has clean ancestors, and a dirty one has dirty descendants whose versions
    // have moved since anyone last read their poses, so the walk stops at the first dirty node.
    if (_dirty) return;
    // The version moves only on the step from clean to dirty: two writes with no LocalToWorld call
    // between them raise it once.
    _dirty = true;
    ++_version;
    for (Transform* c : _children)
        c->MarkDirty();
}

const glm::mat4& Transform::LocalToWorld() const {
    if (_dirty) {
        // Scale applies first, then rotation, then translation. With a parent at x 10 scaled by 2,
        // a local x of 1 lands at world x 12.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation);
        local = glm::scale(local, _localScale);
        // The recursion cleans every ancestor before this node is marked clean, which keeps the
        // rule that MarkDirty's early return relies on.
        _world = _parent ? _parent->LocalToWorld() * local : local;
        _dirty = false;
    }
    return _world;
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(_localRotation);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}
void Transform::SetLocalPose(const glm::vec3& p, const glm::quat& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}
// No normalisation happens here, so a quaternion that is not of unit length would be stored as it
// is and carried into the matrix and all descendants.
void Transform::SetLocalPoseNormalized(const glm::vec3& p, const glm::quat& unit) {
    _localPosition = p;
    _localRotation = unit;
    MarkDirty();
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

glm::quat Transform::Rotation() const {
    glm::quat q = _localRotation;
    for (const Transform* p = _parent; p; p = p->_parent)
        q = p->_localRotation * q;
    return q;
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}

// Measures the lengths of the matrix's axis columns, so the sign is lost: a root scaled by -2
// reports 2.
glm::vec3 Transform::LossyScale() const {
    const glm::mat4& m = LocalToWorld();
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}

// Undoes the parent's matrix: with a parent at x 10 scaled by 2, world x 12 is stored as local x
// 1. The parent's scale must not be zero on any axis, or there is no inverse.
void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? glm::vec3(glm::affineInverse(_parent->LocalToWorld()) * glm::vec4(p, 1.0f))
                             : p);
}

// World rotation is parent times local, so the parent's inverse goes on the left to leave the
// local part.
void Transform::SetRotation(const glm::quat& q) {
    SetLocalRotation(_parent ? glm::inverse(_parent->Rotation()) * q : q);
}

void Transform::SetPose(const glm::vec3& p, const glm::quat& q) {
    if (!_parent) {
        SetLocalPose(p, q);
        return;
    }
    // World matrices are affine (translate, rotate, scale), so the cheaper affine inverse serves.
    SetLocalPose(glm::vec3(glm::affineInverse(_parent->LocalToWorld()) * glm::vec4(p, 1.0f)),
                 glm::inverse(_parent->Rotation()) * q);
}

glm::vec3 Transform::Forward() const {
    return Rotation() * AXIS_FORWARD;
}
glm::vec3 Transform::Right() const {
    return Rotation() * AXIS_RIGHT;
}
glm::vec3 Transform::Up() const {
    return Rotation() * AXIS_UP;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorld() * glm::vec4(p, 1));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(glm::affineInverse(LocalToWorld()) * glm::vec4(p, 1));
}
// Uses rotation alone, so the length of the vector is kept and position and scale have no effect,
// unlike TransformPoint.
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}

void Transform::Rotate(const glm::vec3& degrees) {
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // the parent's.
    SetLocalRotation(_localRotation * EulerToQuat(degrees));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up) {
    SetRotation(LookRotation(target - Position(), up));
}

int Transform::SiblingIndex() const {
    if (!_parent) return _object->RootIndex();
    auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
    return static_cast<int>(it - _parent->_children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        _object->SetRootIndex(index);
        return;
    }
    auto& list = _parent->_children;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index counts places after the removal, so it is the final one: moving A to 2 in A, B, C,
    // D gives B, C, A, D. Order does not affect poses, so nothing is marked dirty.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

// A transform counts as a child of itself, which is how SetParentObject also refuses to put an
// object under itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* p = this; p; p = p->_parent)
        if (p == &ancestor) return true;
    return false;
}

void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& list = _parent->_children;
    list.erase(std::find(list.begin(), list.end(), this));
    // Runs before the parent link is cleared, as the walk starts from it. The caller must then
    // relink the node and mark it dirty, as SetParentObject does.
    for (Transform* a = _parent; a; a = a->_parent)
        ++a->_subtreeVersion;
    _parent = nullptr;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    _object->SetParentObject(parent ? &parent->Object() : nullptr, keepWorld);
}

// Takes one name per step and follows the first child that matches, without going back to try a
// later sibling of the same name. Empty parts and "." are skipped, so "./Body//Head" finds the
// same node as "Body/Head".
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        const Transform* next = nullptr;
        for (const Transform* c : node->_children)
            if (c->_object->Name() == name) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

} // namespace tl
