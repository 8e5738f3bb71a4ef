#pragma once
// The base of the collider components: where the shape sits on its object (a centre in the
// object's space), whether it is a trigger, and two flags the navigation build reads (walkable
// ground, obstacle). The object's layer is the collider's layer, its transform the pose and its
// scale the shape's scale. A collider on a switched-off object, or a disabled one, takes part in
// nothing. The scene's PhysicsSystem keeps the simulation's side of it in step.

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace tl {

class PhysicsBody;
class PhysicsSystem;

// An oriented box in world space: centre, half extents along its own axes, rotation.
struct ColliderBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class Collider : public Component {
public:
    // Settings
    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    const glm::vec3& Center() const { return _center; }
    void SetCenter(const glm::vec3& center);
    bool Walkable() const { return _walkable; }
    void SetWalkable(bool walkable) { _walkable = walkable; }
    bool Obstacle() const { return _obstacle; }
    void SetObstacle(bool obstacle) { _obstacle = obstacle; }

    // The shape in the object's own space, before scale and centre.
    virtual ShapeDesc Shape() const = 0;
    // The body that moves this collider: the enabled PhysicsBody of its object, if this is the
    // object's first collider.
    PhysicsBody* AttachedBody() const;
    // The simulation's handle while the collider exists there (unset before its first switch-on).
    ColliderId Id() const { return _id; }

    // World space, from the transform as it is now
    // The next move of this collider's object is a jump, not a motion: a kinematic body arrives
    // there without the velocity that would cover the distance in one step (warps, respawns).
    void Teleport() { _teleport = true; }

    glm::vec3 WorldCenter() const;
    // The box around the shape (a box collider's own box).
    ColliderBox WorldBox() const;
    // The shape's triangles (a sphere's or capsule's box), outward faces wound so that
    // cross(b - a, c - a) points out; indices continue from the vertices already in `vertices`.
    void AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const;

    static void Reflect(TypeBuilder<Collider>& t);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;
    void OnDestroy() override;
    // Derived setters call this after a change of the shape.
    void ShapeChanged();

private:
    friend class PhysicsSystem;

    bool _isTrigger = false;
    glm::vec3 _center{0.0f};
    bool _walkable = false;
    bool _obstacle = false;

    // Kept by the PhysicsSystem.
    ColliderId _id;
    uint32_t _syncedVersion = UINT32_MAX; // transform version last given to the simulation
    int _syncedLayer = -1;
    glm::vec3 _syncedScale{-1.0f}; // the scale last given (none yet)
    // The world rotation last given, and what it and the scale were worked out from: the local
    // rotation and scale, and the parent at the version it had then (the sync reads the whole
    // chain up to date, so any later change above bumps that version).
    glm::quat _syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::quat _syncedLocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _syncedLocalScale{1.0f};
    const Transform* _syncedParent = nullptr;
    uint32_t _syncedParentVersion = 0;
    bool _syncedFrame = false; // whether the four above describe the last sync
    bool _teleport = false;
    size_t _activeIndex = SIZE_MAX; // place in the system's list of switched-on colliders
};

} // namespace tl
