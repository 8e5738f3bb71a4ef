#pragma once
// The value types that cross the physics world's interface: collider handles, shape and body
// descriptions, query hits and the events a step reports. None of them mentions the physics
// library, so callers never see it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <compare>
#include <cstdint>
#include <vector>

namespace tl {

// A generation-checked handle to a collider of one PhysicsWorld. A destroyed collider's id stays
// invalid even after its slot is reused.
struct ColliderId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;

    bool IsSet() const { return index != UINT32_MAX; }
    auto operator<=>(const ColliderId&) const = default;
};

enum class ShapeType : uint8_t { Box, Sphere, Capsule, Mesh };

// The shape in the collider's own space, before the collider's scale.
struct ShapeDesc {
    ShapeType type = ShapeType::Box;
    glm::vec3 halfExtents{0.5f};     // box
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule: tip to tip along local Y (at least 2 x radius)
    std::vector<glm::vec3> vertices; // mesh: static triangles
    std::vector<int> indices;        // mesh: three per triangle, into `vertices`

    static ShapeDesc Box(const glm::vec3& halfExtents);
    static ShapeDesc Sphere(float radius);
    static ShapeDesc Capsule(float radius, float height);
    static ShapeDesc Mesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
};

struct ColliderDesc {
    ShapeDesc shape;
    bool trigger = false;
    bool enabled = true;
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    uint64_t userValue = 0; // handed back untouched in events and query hits
};

// A rigid body on a collider. A kinematic body is moved only by the poses the caller sets; a
// dynamic one is moved by the simulation and its pose is read back after each step.
struct BodyDesc {
    float mass = 1.0f;
    bool kinematic = false;
    bool useGravity = true;
    float maxAngularVelocity = 7.0f; // radians per second, enforced after every step
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
};

struct PhysicsHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ColliderId collider;
    uint64_t userValue = 0;
};

enum class PhysicsEventType : uint8_t { TriggerEnter, TriggerExit, ContactBegin, ContactEnd };

// One change of a pair after a step. Trigger events name the trigger as `self`; contact events
// come once for each of the two solids as `self`.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    ColliderId self;
    ColliderId other;
    uint64_t selfValue = 0;
    uint64_t otherValue = 0;
};

} // namespace tl
