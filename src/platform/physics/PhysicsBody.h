#pragma once
// A rigid body for the first collider on its object. Kinematic bodies follow their transform
// (navigation, animation, code); dynamic ones are moved by the simulation and write their pose
// back to the transform after each fixed step. Forces are world-space vectors.

#include "platform/physics/PhysicsTypes.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/glm.hpp>

namespace tl {

class Collider;
class PhysicsSystem;

class PhysicsBody : public Component {
public:
    // Settings
    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Switching either way zeroes both velocities.
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    // Radians per second; the spin is capped to it after every step.
    float MaxAngularVelocity() const { return _maxAngularVelocity; }
    void SetMaxAngularVelocity(float radiansPerSecond);
    float Drag() const { return _drag; }
    float AngularDrag() const { return _angularDrag; }
    void SetDrag(float drag, float angularDrag);

    // Motion (no effect until the body is in the simulation: enabled, on an object that is on,
    // with a collider)
    glm::vec3 Velocity() const;
    void SetVelocity(const glm::vec3& velocity);
    glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(const glm::vec3& velocity);
    // An instant change of velocity, whatever the mass (dynamic bodies only).
    void AddVelocityChange(const glm::vec3& change);
    // A torque over the next fixed step (dynamic bodies only).
    void AddTorque(const glm::vec3& torque);
    // Touched solid ground (a contact normal within 45 degrees of up) in the last step.
    bool IsGrounded() const;

    // The collider this body moves, if the object has one.
    Collider* GetCollider() const;
    BodyDesc Desc() const;

    static void Reflect(TypeBuilder<PhysicsBody>& t) {
        t.Field("_mass", &PhysicsBody::_mass)
            .Field("_isKinematic", &PhysicsBody::_isKinematic)
            .Field("_useGravity", &PhysicsBody::_useGravity)
            .Field("_maxAngularVelocity", &PhysicsBody::_maxAngularVelocity)
            .Field("_drag", &PhysicsBody::_drag)
            .Field("_angularDrag", &PhysicsBody::_angularDrag);
    }

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;
    void OnDestroy() override;

private:
    // The simulation's handle of the collider this body is on, unset when it is not there.
    ColliderId LiveId() const;

    float _mass = 1.0f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _maxAngularVelocity = 7.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
};

} // namespace tl
