#pragma once
// Moves its object over the scene's navmesh towards a destination, avoiding other agents, on
// game time: each navigation phase it places the object where the crowd put the agent and turns
// it (about the vertical axis, at `_angularSpeed`) to face where it is going. Switching it off
// takes it out of the crowd and leaves the object where it is; switching it on puts it back in at
// the object's position, heading for the destination it had.

#include "platform/navigation/NavCrowd.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cstdint>

namespace tl {

class NavigationSystem;

class NavAgent : public Component {
public:
    static void Reflect(TypeBuilder<NavAgent>& t);

    // Settings
    float Speed() const { return _speed; }
    void SetSpeed(float speed);
    float AngularSpeed() const { return _angularSpeed; } // degrees per second
    void SetAngularSpeed(float degreesPerSecond) { _angularSpeed = degreesPerSecond; }
    float Acceleration() const { return _acceleration; }
    void SetAcceleration(float acceleration);
    float StoppingDistance() const { return _stoppingDistance; }
    void SetStoppingDistance(float distance);
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);
    // 0 (most important) .. 99; see NavCrowd for how it steers.
    int AvoidancePriority() const { return _avoidancePriority; }
    void SetAvoidancePriority(int priority);
    bool UpdateRotation() const { return _updateRotation; }
    void SetUpdateRotation(bool update) { _updateRotation = update; }

    // Movement
    // Heads for the navmesh point nearest `destination`. False when no navmesh is near it. While
    // the agent is switched off or the scene has no navmesh yet, the destination is kept for later
    // and the call returns true.
    bool SetDestination(const glm::vec3& destination);
    // Forgets the destination; the agent brakes to a stop.
    void ResetPath();
    // Puts the agent (and its object) at the navmesh point nearest `position` at once, keeping its
    // destination. False, and nothing moves, when no navmesh is near or the agent is switched off.
    // Before the scene's navmesh exists it only moves the object.
    bool Warp(const glm::vec3& position);

    // State
    bool HasDestination() const { return _hasDestination; }
    // The navmesh point it heads for (the requested point while it is not in a crowd).
    glm::vec3 Destination() const;
    glm::vec3 Velocity() const;
    // Along the path; 0 without a destination, infinite while the path is being planned.
    float RemainingDistance() const;
    bool HasPath() const;
    bool PathPending() const;
    bool ReachedDestination() const;
    bool IsOnNavMesh() const;
    // In a crowd: switched on and the scene has a navmesh.
    bool InCrowd() const { return _id.Valid(); }

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class NavigationSystem;

    NavAgentParams Params() const;
    NavCrowd* Crowd() const;
    void PushParams();
    void Join(NavCrowd& crowd);
    void Leave(NavCrowd& crowd);
    // The inverse world pose of the parent the last agent placed stands under: the agents of a
    // pool share one, worked out once per frame instead of once per agent.
    struct ParentFrame {
        const Transform* parent = nullptr;
        uint32_t version = 0;
        glm::mat4 inverse{1.0f};
        glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    void Sync(const NavCrowd& crowd, float dt, ParentFrame& frame);
    static const ParentFrame* FrameOf(const Transform& transform, ParentFrame& frame);

    float _speed = 3.5f;
    float _angularSpeed = 120.0f;
    float _acceleration = 8.0f;
    float _stoppingDistance = 0.0f;
    float _radius = 0.3f;
    float _height = 1.8f;
    int _avoidancePriority = 50;
    bool _updateRotation = true;

    NavAgentId _id;
    NavigationSystem* _system = nullptr; // while switched on
    bool _hasDestination = false;
    glm::vec3 _destination{0.0f};
    // The yaw Sync last set, valid while the transform's version is the one it left.
    float _turnedYaw = 0.0f;
    uint32_t _turnedVersion = UINT32_MAX;
    // The heading (degrees) of the horizontal velocity last turned towards and the yaw rotation
    // of the last angle, each kept with the bits of what it was taken of (NaN bits to start).
    uint64_t _headingOfBits = UINT64_MAX;
    float _heading = 0.0f;
    uint32_t _yawOfBits = 0x7fc00001u;
    glm::quat _yaw{1.0f, 0.0f, 0.0f, 0.0f};
    // The local rotation (normalised) last set for that yaw, with the bits of the parent's inverse
    // rotation it was taken under (NaN bits to start; identity without a parent).
    uint32_t _localYawBits = 0x7fc00001u;
    bool _localUnderParent = false;
    std::array<uint32_t, 4> _localParentBits{0x7fc00001u, 0x7fc00001u, 0x7fc00001u, 0x7fc00001u};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace tl
