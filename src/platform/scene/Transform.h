#pragma once
// Position, rotation and scale of a scene object relative to its parent, and the hierarchy
// itself (parent, children in order). World matrices are cached and recomputed only after a
// change to the transform or one of its ancestors.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <string_view>
#include <vector>

namespace tl {

class SceneObject;

class Transform {
public:
    explicit Transform(SceneObject& owner) : _object(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& Object() const { return *_object; }

    // Local space.
    const glm::vec3& LocalPosition() const { return _localPosition; }
    const glm::quat& LocalRotation() const { return _localRotation; }
    const glm::vec3& LocalScale() const { return _localScale; }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);
    void SetLocalPose(const glm::vec3& p, const glm::quat& q);
    // SetLocalPose with a rotation the caller has already normalised (glm::normalize), kept as it
    // is: a caller that sets the same rotation frame after frame normalises it once.
    void SetLocalPoseNormalized(const glm::vec3& p, const glm::quat& unit);

    // World space.
    glm::vec3 Position() const;
    glm::quat Rotation() const;
    glm::vec3 EulerAngles() const;
    glm::vec3 LossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetPose(const glm::vec3& p, const glm::quat& q);
    const glm::mat4& LocalToWorld() const;
    glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }

    glm::vec3 Forward() const;
    glm::vec3 Right() const;
    glm::vec3 Up() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    // Rotates about the object's own axes by Euler degrees.
    void Rotate(const glm::vec3& degrees);
    // Turns the object so that its forward axis points at `target`.
    void LookAt(const glm::vec3& target, const glm::vec3& up = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    const std::vector<Transform*>& Children() const { return _children; }
    size_t ChildCount() const { return _children.size(); }
    Transform* Child(size_t i) const { return i < _children.size() ? _children[i] : nullptr; }
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Transform& ancestor) const;
    // Moves this transform under `parent` (nullptr: a root of the scene). With `keepWorld` the
    // world pose stays as it is; otherwise the local values stay.
    void SetParent(Transform* parent, bool keepWorld = true);
    // Finds a descendant by a path of names, "Body/Arm"; "" is this transform.
    Transform* Find(std::string_view path) const;

    // Bumped whenever the world pose of this transform changes (own or ancestor's change).
    uint32_t Version() const { return _version; }
    // Asks the processor to bring in the local values and the flags a pose write touches.
    void Prefetch() const {
        __builtin_prefetch(&_localPosition, 1);
        __builtin_prefetch(&_dirty, 1);
    }
    // Bumped on a transform and all its ancestors whenever a node leaves its subtree (destroyed,
    // or moved under another parent): whoever keeps raw pointers to nodes of the subtree checks
    // them again when it moves.
    uint32_t SubtreeVersion() const { return _subtreeVersion; }

private:
    friend class SceneObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    SceneObject* _object;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    mutable glm::mat4 _world{1.0f};
    mutable bool _dirty = true;
    uint32_t _version = 0;
    uint32_t _subtreeVersion = 0;
};

} // namespace tl
