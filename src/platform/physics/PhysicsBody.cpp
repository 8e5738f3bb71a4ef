/*
 * Keeps a body's settings in the component and passes them on to the physics world when the body
 * is live there. The setters store the value first and then ask LiveId for a handle, so a setting
 * made early is not lost: Desc hands the stored values over when the system attaches the body.
 * Velocities, torque and the grounded state have no field here and go straight to the world or
 * come from it. The switch and destroy hooks just report a change, and the system works out
 * whether to attach or detach.
 */
#include "platform/physics/PhysicsBody.h"

#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

#include <algorithm>

namespace tl {

Collider* PhysicsBody::GetCollider() const {
    return Object().Get<Collider>();
}

BodyDesc PhysicsBody::Desc() const {
    BodyDesc d;
    d.mass = _mass;
    d.kinematic = _isKinematic;
    d.useGravity = _useGravity;
    d.maxAngularVelocity = _maxAngularVelocity;
    d.linearDamping = _drag;
    d.angularDamping = _angularDrag;
    return d;
}

// A body is live when the scene has a physics system, the object has a collider, that collider
// names this component as its body, and the world holds a body for it. The third test keeps a
// second body on the same object from steering the first one's simulation. Callers reach
// PhysicsSystem::Of only after this has found a system.
ColliderId PhysicsBody::LiveId() const {
    PhysicsSystem* system = GetScene().FindSystem<PhysicsSystem>();
    const Collider* collider = GetCollider();
    if (!system || !collider || collider->AttachedBody() != this || !system->World().HasBody(collider->Id()))
        return {};
    return collider->Id();
}

void PhysicsBody::SetMass(float mass) {
    // The floor keeps the mass above zero: SetMass(0) stores 0.0001, and the world gets that
    // clamped value, not the argument.
    _mass = std::max(mass, 1e-4f);
    if (ColliderId id = LiveId(); id.IsSet()) PhysicsSystem::Of(GetScene()).World().SetMass(id, _mass);
}

void PhysicsBody::SetKinematic(bool kinematic) {
    _isKinematic = kinematic;
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().SetKinematic(id, kinematic);
}

void PhysicsBody::SetUseGravity(bool useGravity) {
    _useGravity = useGravity;
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().SetUseGravity(id, useGravity);
}

void PhysicsBody::SetMaxAngularVelocity(float radiansPerSecond) {
    _maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().SetMaxAngularVelocity(id, _maxAngularVelocity);
}

void PhysicsBody::SetDrag(float drag, float angularDrag) {
    _drag = drag;
    _angularDrag = angularDrag;
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().SetDamping(id, drag, angularDrag);
}

glm::vec3 PhysicsBody::Velocity() const {
    const ColliderId id = LiveId();
    return id.IsSet() ? PhysicsSystem::Of(GetScene()).World().LinearVelocity(id) : glm::vec3(0.0f);
}

void PhysicsBody::SetVelocity(const glm::vec3& velocity) {
    // With no live body the velocity is dropped, not kept for later.
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().SetLinearVelocity(id, velocity);
}

glm::vec3 PhysicsBody::AngularVelocity() const {
    const ColliderId id = LiveId();
    return id.IsSet() ? PhysicsSystem::Of(GetScene()).World().AngularVelocity(id) : glm::vec3(0.0f);
}

void PhysicsBody::SetAngularVelocity(const glm::vec3& velocity) {
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().SetAngularVelocity(id, velocity);
}

void PhysicsBody::AddVelocityChange(const glm::vec3& change) {
    if (ColliderId id = LiveId(); id.IsSet())
        PhysicsSystem::Of(GetScene()).World().AddVelocityChange(id, change);
}

void PhysicsBody::AddTorque(const glm::vec3& torque) {
    if (ColliderId id = LiveId(); id.IsSet()) PhysicsSystem::Of(GetScene()).World().AddTorque(id, torque);
}

bool PhysicsBody::IsGrounded() const {
    const ColliderId id = LiveId();
    return id.IsSet() && PhysicsSystem::Of(GetScene()).World().IsGrounded(id);
}

// The body stays with its collider while the object is off (the collider is off too, so it does
// nothing); only disabling or destroying the component takes it away.
void PhysicsBody::OnSwitchOn() {
    // All three hooks can make the same call because the system compares the attached body with
    // what the world holds; a repeat with nothing changed does nothing.
    if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->BodyChanged(Object());
}

void PhysicsBody::OnSwitchOff() {
    if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->BodyChanged(Object());
}

void PhysicsBody::OnDestroy() {
    if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->BodyChanged(Object());
}

} // namespace tl
