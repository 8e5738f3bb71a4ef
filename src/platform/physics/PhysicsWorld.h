#pragma once
// A rigid-body world: colliders (box, sphere, capsule, static triangle mesh; solid or trigger),
// bodies on them, a layer collision matrix, fixed steps, trigger and contact events, and ray and
// sphere queries. Everything is reached through value handles; the simulation library behind it
// stays inside the .cpp.
//
// Rules the callers rely on:
// - Step(dt) advances exactly one step of dt; the same calls in the same order give bit-identical
//   results.
// - Events describe overlaps as they were at the start of the step (the poses the caller set),
//   compared with the step before: a pair that starts overlapping gives an enter, one that stops
//   an exit. Disabling or destroying a collider ends its pairs silently, so enabling it again over
//   something gives a fresh enter. A layer change or a matrix change that ends a pair gives an exit.
// - Events need a body on at least one side: two body-less colliders never interact. Contacts
//   between two solids need a dynamic body on at least one side.
// - Disabled colliders take part in nothing: no contacts, no events, no query hits.
// - Queries see every pose exactly as last set, and return hits in collider order for ties.

#include "platform/physics/CollisionMatrix.h"
#include "platform/physics/PhysicsTypes.h"

#include <memory>
#include <optional>
#include <span>

namespace tl {

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // World settings
    void SetGravity(const glm::vec3& gravity);
    glm::vec3 Gravity() const;
    void SetCollisionMatrix(const CollisionMatrix& matrix);
    const CollisionMatrix& Matrix() const;

    // Colliders. Creation fails (an unset id, and a log line) for a shape it cannot build: a mesh
    // without triangles or with indices out of range.
    ColliderId CreateCollider(const ColliderDesc& desc);
    void DestroyCollider(ColliderId id);
    bool IsValid(ColliderId id) const;
    size_t ColliderCount() const;

    bool SetShape(ColliderId id, const ShapeDesc& shape);
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;
    void SetTrigger(ColliderId id, bool trigger);
    bool IsTrigger(ColliderId id) const;
    void SetLayer(ColliderId id, int layer);
    int Layer(ColliderId id) const;
    // For a kinematic body the new pose is a move (the body gets the velocity that covers it in the
    // next step); for anything else it is a jump.
    void SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    // A jump for every collider, kinematic bodies included (a pooled object put somewhere new).
    void Teleport(ColliderId id, const glm::vec3& position, const glm::quat& rotation);
    glm::vec3 Position(ColliderId id) const;
    glm::quat Rotation(ColliderId id) const;
    // Boxes and meshes scale per axis; spheres by the largest axis; capsules by the larger of X and
    // Z for the radius and by Y for the height. Negative factors count as positive. A change of less
    // than 1 part in 100000 on every axis keeps the shape as it is.
    void SetScale(ColliderId id, const glm::vec3& scale);
    glm::vec3 Scale(ColliderId id) const;
    void SetUserValue(ColliderId id, uint64_t value);
    uint64_t UserValue(ColliderId id) const;

    // Bodies
    void AttachBody(ColliderId id, const BodyDesc& body);
    void DetachBody(ColliderId id);
    bool HasBody(ColliderId id) const;
    // Switching either way zeroes both velocities.
    void SetKinematic(ColliderId id, bool kinematic);
    bool IsKinematic(ColliderId id) const;
    bool IsDynamic(ColliderId id) const; // a body, not kinematic
    void SetMass(ColliderId id, float mass);
    float Mass(ColliderId id) const;
    void SetUseGravity(ColliderId id, bool useGravity);
    bool UsesGravity(ColliderId id) const;
    void SetMaxAngularVelocity(ColliderId id, float radiansPerSecond);
    float MaxAngularVelocity(ColliderId id) const;
    void SetDamping(ColliderId id, float linear, float angular);

    glm::vec3 LinearVelocity(ColliderId id) const;
    void SetLinearVelocity(ColliderId id, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(ColliderId id) const;
    void SetAngularVelocity(ColliderId id, const glm::vec3& velocity);
    // An instant change of velocity, whatever the mass (dynamic bodies only).
    void AddVelocityChange(ColliderId id, const glm::vec3& change);
    // A torque applied over the next step (dynamic bodies only).
    void AddTorque(ColliderId id, const glm::vec3& torque);
    // True when, in the last step, the body touched a solid below it (a contact normal within 45
    // degrees of straight up).
    bool IsGrounded(ColliderId id) const;

    // Simulation
    void Step(float dt);
    // The events of the last step, sorted by (self, other, type). Valid until the next Step.
    std::span<const PhysicsEvent> Events() const;
    uint64_t StepCount() const;

    // Queries. `layerMask` selects the layers to see; triggers are seen unless excluded.
    std::optional<PhysicsHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      uint32_t layerMask = 0xFFFFFFFFu, bool includeTriggers = true);
    // Colliders touching the sphere, in collider order, as many as `out` holds; returns how many
    // were written. Hits carry the collider, its user value and the deepest contact point.
    int OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask, std::span<PhysicsHit> out,
                      bool includeTriggers = true);

    // Benchmarks: from the first call on, every heap block the simulation library takes is counted.
    static void CountLibraryAllocations();
    static uint64_t LibraryAllocationCount();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace tl
