/*
 * Passes a collider's changes to the scene's PhysicsSystem and works out its world-space geometry.
 * Switching on goes through PhysicsSystem::Of, while the other notices use FindSystem and are
 * dropped when it finds none. WorldBox and AppendWorldTriangles read Shape() and the transform on
 * each call, so they do not wait for the simulation to catch up.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// Box faces as corner triples (corner bit 0: +X, bit 1: +Y, bit 2: +Z), wound outwards.
constexpr int BOX_TRIANGLES[12][3] = {
    {2, 6, 7}, {2, 7, 3}, // +Y
    {0, 1, 5}, {0, 5, 4}, // -Y
    {1, 3, 7}, {1, 7, 5}, // +X
    {0, 4, 6}, {0, 6, 2}, // -X
    {4, 5, 7}, {4, 7, 6}, // +Z
    {0, 2, 3}, {0, 3, 1}, // -Z
};

} // namespace

void Collider::Reflect(TypeBuilder<Collider>& t) {
    t.Field("_isTrigger", &Collider::_isTrigger)
        .Field("_center", &Collider::_center)
        .Field("_walkable", &Collider::_walkable)
        .Field("_obstacle", &Collider::_obstacle);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    // Without an id the simulation has no side of this collider to update, so storing the flag is
    // enough.
    if (_id.IsSet())
        if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->ColliderTriggerChanged(*this);
}

void Collider::SetCenter(const glm::vec3& center) {
    _center = center;
    _syncedVersion = UINT32_MAX; // the pose is due again
}

void Collider::ShapeChanged() {
    if (IsActiveAndEnabled())
        if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->ColliderShapeChanged(*this);
}

PhysicsBody* Collider::AttachedBody() const {
    PhysicsBody* body = Object().Get<PhysicsBody>();
    // When an object has several colliders, only the one Get returns is attached; the others get
    // null even if the body is enabled.
    if (!body || !body->Enabled() || Object().Get<Collider>() != this) return nullptr;
    return body;
}

void Collider::OnSwitchOn() {
    PhysicsSystem::Of(GetScene()).ColliderSwitchedOn(*this);
}

void Collider::OnSwitchOff() {
    if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->ColliderSwitchedOff(*this);
}

void Collider::OnDestroy() {
    if (auto* system = GetScene().FindSystem<PhysicsSystem>()) system->ColliderDestroyed(*this);
}

glm::vec3 Collider::WorldCenter() const {
    return GetTransform().TransformPoint(_center);
}

ColliderBox Collider::WorldBox() const {
    const Transform& t = GetTransform();
    // A mirrored object has negative scales, which would turn the half extents negative.
    const glm::vec3 scale = glm::abs(t.LossyScale());
    const ShapeDesc s = Shape();
    glm::vec3 localCenter = _center;
    // Stays zero for a mesh without vertices, whose box is then a single point.
    glm::vec3 half(0.0f);
    // Each shape scales the way the simulation scales it.
    if (s.type == ShapeType::Box) {
        half = glm::abs(s.halfExtents) * scale;
    } else if (s.type == ShapeType::Sphere) {
        half = glm::vec3(std::abs(s.radius) * std::max(scale.x, std::max(scale.y, scale.z)));
    } else if (s.type == ShapeType::Capsule) {
        const float r = std::abs(s.radius) * std::max(scale.x, scale.z);
        // The half height never drops below the radius: radius 0.5, height 2 and scale (3, 1, 1)
        // give r = 1.5 and a half height of 1.5, not 1.
        half = {r, std::max(std::abs(s.height) * scale.y * 0.5f, r), r};
    } else if (s.type == ShapeType::Mesh && !s.vertices.empty()) {
        glm::vec3 lo = s.vertices[0], hi = s.vertices[0];
        for (const glm::vec3& v : s.vertices) {
            lo = glm::min(lo, v);
            hi = glm::max(hi, v);
        }
        // Vertices may sit off the mesh origin, so the middle of their bounds shifts the box: x
        // from 1 to 5 shifts it by 3, with a half extent of 2 before scale.
        localCenter += (lo + hi) * 0.5f;
        half = (hi - lo) * 0.5f * scale;
    }
    return ColliderBox{t.TransformPoint(localCenter), half, t.Rotation()};
}

void Collider::AppendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<int>& indices) const {
    const int base = static_cast<int>(vertices.size());
    const ShapeDesc s = Shape();
    if (s.type == ShapeType::Mesh) {
        const glm::mat4& toWorld = GetTransform().LocalToWorld();
        for (const glm::vec3& v : s.vertices)
            vertices.push_back(glm::vec3(toWorld * glm::vec4(v + _center, 1.0f)));
        for (int i : s.indices)
            indices.push_back(base + i);
        return;
    }
    const ColliderBox box = WorldBox();
    for (int corner = 0; corner < 8; ++corner) {
        // The bit order must match BOX_TRIANGLES: corner 5 (binary 101) is +X, -Y, +Z.
        const glm::vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f,
                             (corner & 4) ? 1.0f : -1.0f);
        vertices.push_back(box.center + box.rotation * (sign * box.halfExtents));
    }
    for (const auto& tri : BOX_TRIANGLES)
        for (int k = 0; k < 3; ++k)
            indices.push_back(base + tri[k]);
}

} // namespace tl
