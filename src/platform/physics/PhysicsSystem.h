#pragma once
// The scene's physics: owns the PhysicsWorld and ties the collider and body components to it. In
// each fixed step it syncs collider poses, layers and scales from the transforms, steps, hands
// trigger and contact events to the components of the object whose collider the event is for
// (skipping colliders switched off earlier in the same hand-out), then writes dynamic bodies
// back to their transforms. Queries sync first, so they see the transforms as they are now.

#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/SceneSystem.h"

#include <optional>
#include <span>
#include <vector>

namespace tl {

class Collider;
class SceneObject;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    Collider* collider = nullptr;
};

class PhysicsSystem : public SceneSystem {
public:
    explicit PhysicsSystem(Scene& scene);
    ~PhysicsSystem() override;

    // The scene's system, made on first use.
    static PhysicsSystem& Of(Scene& scene);

    void FixedStep(float dt) override;

    // Queries; triggers count unless excluded
    std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                                      LayerMask mask = LayerMask::All(), bool includeTriggers = true);
    // Colliders touching the sphere, in a fixed order, as many as `out` holds; returns how many
    // were written.
    int OverlapSphere(const glm::vec3& center, float radius, LayerMask mask, std::span<Collider*> out,
                      bool includeTriggers = true);

    // Gives the simulation every change of the switched-on colliders' transforms and layers.
    void SyncTransforms();
    void ApplySettings(const PhysicsSettings& settings);
    PhysicsWorld& World() { return _world; }
    // Colliders switched on now.
    size_t ActiveColliderCount() const { return _active.size(); }

    // Called by the components
    void ColliderSwitchedOn(Collider& collider);
    void ColliderSwitchedOff(Collider& collider);
    void ColliderDestroyed(Collider& collider);
    void ColliderShapeChanged(Collider& collider);
    void ColliderTriggerChanged(Collider& collider);
    // A body of `object` came, went, or was enabled or disabled.
    void BodyChanged(SceneObject& object);

private:
    void Sync(Collider& collider);
    void RefreshBody(Collider& collider);
    void Dispatch();
    void WriteBack();
    void RemoveActive(Collider& collider);

    PhysicsWorld _world;
    std::vector<Collider*> _active;       // switched-on colliders, in the order they came
    std::vector<PhysicsHit> _overlapHits; // scratch for OverlapSphere
};

} // namespace tl
