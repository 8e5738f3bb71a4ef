/*
 * Keeps a scene's colliders and bodies in step with the physics world. Colliders enter the world
 * when first switched on and are only disabled when switched off; the active list holds those to
 * be synced. A fixed step sends changed transforms to the world, simulates, hands events to
 * components, then writes dynamic poses back. Transform versions tell which side moved last, so a
 * write-back is not taken for a move by the game. Queries sync first as well, so they see moves
 * made since the last step.
 */
#include "platform/physics/PhysicsSystem.h"

#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/scene/Scene.h"

#include <cstdint>
#include <cstring>

namespace tl {

namespace {

// Undoes the cast made in ColliderSwitchedOn. The pointer is good only while the collider lives,
// which is why ColliderDestroyed takes it out of the world.
Collider* ColliderOf(uint64_t userValue) {
    return reinterpret_cast<Collider*>(static_cast<uintptr_t>(userValue));
}

// Equal to the bit (a NaN equals itself, and 0 differs from -0).
template <class T> bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

PhysicsSystem::PhysicsSystem(Scene& scene) : SceneSystem(scene) {
    ApplySettings(PhysicsSettings::Of(Platform::Current()));
    _active.reserve(256);
    _overlapHits.reserve(64);
}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem& PhysicsSystem::Of(Scene& scene) {
    return scene.System<PhysicsSystem>();
}

void PhysicsSystem::ApplySettings(const PhysicsSettings& settings) {
    _world.SetGravity(settings.gravity);
    _world.SetCollisionMatrix(settings.matrix);
}

// --- Components

void PhysicsSystem::ColliderSwitchedOn(Collider& c) {
    Transform& t = c.GetTransform();
    if (!_world.IsValid(c._id)) {
        ColliderDesc d;
        d.shape = c.Shape();
        d.trigger = c._isTrigger;
        d.layer = c.Object().Layer();
        d.position = t.TransformPoint(c._center);
        d.rotation = t.Rotation();
        d.scale = t.LossyScale();
        d.userValue = reinterpret_cast<uintptr_t>(&c);
        c._id = _world.CreateCollider(d);
        // A collider that fails here stays out of the active list with its handle unset, so
        // ColliderShapeChanged can try the creation again.
        if (!c._id.IsSet()) {
            Log::Error("physics: the collider on \"{}\" has no shape it can use", c.Object().Path());
            return;
        }
        c._syncedLayer = d.layer;
        c._syncedScale = d.scale;
        // No parent or local rotation has been recorded yet, so the next Sync that sees a move
        // must read the full world rotation and scale.
        c._syncedFrame = false;
        c._syncedVersion = t.Version();
    } else {
        // Wherever it was put while off, it appears there now: a jump, not a move.
        _world.Teleport(c._id, t.TransformPoint(c._center), t.Rotation());
        c._syncedScale = t.LossyScale();
        _world.SetScale(c._id, c._syncedScale);
        c._syncedFrame = false;
        c._syncedVersion = t.Version();
        _world.SetEnabled(c._id, true);
        // The version was stored just above, so this normally sends only a layer that changed
        // while the collider was off.
        Sync(c);
    }
    if (c._activeIndex == SIZE_MAX) {
        c._activeIndex = _active.size();
        _active.push_back(&c);
    }
    // BodyChanged does nothing while the collider has no valid handle, so a body that was there
    // first is attached here.
    RefreshBody(c);
}

void PhysicsSystem::ColliderSwitchedOff(Collider& c) {
    // Only the list entry goes; the world keeps the collider, so its handle stays valid for the
    // next switch-on.
    RemoveActive(c);
    _world.SetEnabled(c._id, false);
}

void PhysicsSystem::ColliderDestroyed(Collider& c) {
    // Without this the active list would keep a dangling pointer for the next SyncTransforms.
    RemoveActive(c);
    _world.DestroyCollider(c._id);
    c._id = {};
}

void PhysicsSystem::ColliderShapeChanged(Collider& c) {
    // A collider whose first shape was unusable gets its chance now.
    if (!_world.IsValid(c._id)) return ColliderSwitchedOn(c);
    if (!_world.SetShape(c._id, c.Shape()))
        Log::Error("physics: the new shape of the collider on \"{}\" is unusable; it keeps the old one",
                   c.Object().Path());
}

void PhysicsSystem::ColliderTriggerChanged(Collider& c) {
    _world.SetTrigger(c._id, c._isTrigger);
}

void PhysicsSystem::BodyChanged(SceneObject& object) {
    if (Collider* c = object.Get<Collider>(); c && _world.IsValid(c->_id)) RefreshBody(*c);
}

// Compares only whether a body is present on each side. When both sides have one nothing is sent,
// so a changed mass or drag does not reach the world through here.
void PhysicsSystem::RefreshBody(Collider& c) {
    const PhysicsBody* body = c.AttachedBody();
    if (body && !_world.HasBody(c._id))
        _world.AttachBody(c._id, body->Desc());
    else if (!body && _world.HasBody(c._id))
        _world.DetachBody(c._id);
}

void PhysicsSystem::RemoveActive(Collider& c) {
    if (c._activeIndex == SIZE_MAX) return;
    // The last collider fills the gap, so removal takes constant time but does not keep the order:
    // taking B out of A, B, C leaves A, C. When `c` is itself the last, the index written through
    // `last` is its own, so SIZE_MAX must be set after that.
    Collider* last = _active.back();
    _active[c._activeIndex] = last;
    last->_activeIndex = c._activeIndex;
    _active.pop_back();
    c._activeIndex = SIZE_MAX;
}

// --- Frame

void PhysicsSystem::Sync(Collider& c) {
    // Checked apart from the transform version, so a new layer is sent even if the object has not
    // moved.
    const int layer = c.Object().Layer();
    if (layer != c._syncedLayer) {
        _world.SetLayer(c._id, layer);
        c._syncedLayer = layer;
    }
    const Transform& t = c.GetTransform();
    if (t.Version() != c._syncedVersion) {
        // Reading the position brings the transform and all its parents up to date.
        const glm::vec3 position = t.TransformPoint(c._center);
        // A runner mostly moves without turning, and its parents stay put: the world rotation and
        // scale are then what they were, to the bit, without walking up the hierarchy again.
        const Transform* parent = t.Parent();
        // Must be read after TransformPoint above, once the parents are up to date. Zero stands
        // for no parent; comparing the pointers too keeps that apart from a parent whose version
        // is 0.
        const uint32_t parentVersion = parent ? parent->Version() : 0;
        const bool sameFrame =
            c._syncedFrame && parent == c._syncedParent && parentVersion == c._syncedParentVersion;
        const bool sameRotation = sameFrame && SameBits(t.LocalRotation(), c._syncedLocalRotation);
        if (!sameRotation) c._syncedRotation = t.Rotation();
        if (c._teleport)
            _world.Teleport(c._id, position, c._syncedRotation);
        else
            _world.SetPose(c._id, position, c._syncedRotation);
        c._teleport = false;
        // The same scale again would change nothing: most moves keep it.
        if (!sameRotation || !SameBits(t.LocalScale(), c._syncedLocalScale)) {
            // A changed parent also leads here, because it makes `sameRotation` false: the world
            // scale can differ while the local one is the same.
            if (const glm::vec3 scale = t.LossyScale(); scale != c._syncedScale) {
                _world.SetScale(c._id, scale);
                c._syncedScale = scale;
            }
        }
        c._syncedLocalRotation = t.LocalRotation();
        c._syncedLocalScale = t.LocalScale();
        c._syncedParent = parent;
        c._syncedParentVersion = parentVersion;
        c._syncedFrame = true;
        c._syncedVersion = t.Version();
    }
}

void PhysicsSystem::SyncTransforms() {
    for (Collider* c : _active)
        Sync(*c);
}

void PhysicsSystem::FixedStep(float dt) {
    SyncTransforms();
    _world.Step(dt);
    // Runs before the write-back, so callbacks still see the transforms of dynamic bodies as they
    // were before this step, and a move they make can take precedence.
    Dispatch();
    WriteBack();
}

void PhysicsSystem::Dispatch() {
    // Switching a collider off disables it in the world at once, so the checks below also skip
    // everything switched off by an earlier callback of this same hand-out.
    const auto live = [this](ColliderId id) { return _world.IsValid(id) && _world.IsEnabled(id); };
    for (const PhysicsEvent& e : _world.Events()) {
        // The handles are tested before the stored values are used as pointers, since an earlier
        // callback may have destroyed either collider.
        if (!live(e.self) || !live(e.other)) continue;
        Collider& self = *ColliderOf(e.selfValue);
        Collider& other = *ColliderOf(e.otherValue);
        SceneObject& object = self.Object();
        // Indices: a callback may add components.
        for (size_t i = 0; i < object.Components().size(); ++i) {
            Component& c = *object.Components()[i];
            if (!c.IsActiveAndEnabled()) continue;
            switch (e.type) {
            case PhysicsEventType::TriggerEnter:
                c.OnTriggerEnter(other);
                break;
            case PhysicsEventType::TriggerExit:
                c.OnTriggerExit(other);
                break;
            case PhysicsEventType::ContactBegin:
                c.OnContactEnter(other);
                break;
            case PhysicsEventType::ContactEnd:
                c.OnContactExit(other);
                break;
            }
            // The callback may have removed either collider, so leave before the loop touches
            // `object` or `other` again.
            if (!live(e.self) || !live(e.other)) break;
        }
    }
}

void PhysicsSystem::WriteBack() {
    for (Collider* c : _active) {
        if (!_world.IsDynamic(c->_id)) continue;
        Transform& t = c->GetTransform();
        // Moved by a callback since the sync: that move wins and reaches the body next step.
        if (t.Version() != c->_syncedVersion) continue;
        const glm::vec3 p = _world.Position(c->_id);
        const glm::quat q = _world.Rotation(c->_id);
        // Takes the collider's centre offset back out to get the object's origin. With centre (0,
        // 1, 0), scale 2 and no rotation, a body at (5, 4, 0) puts the object at (5, 2, 0).
        t.SetPose(p - q * (c->_center * t.LossyScale()), q);
        // Marks the new pose as already known; otherwise the next Sync would send it back to the
        // world as a move.
        c->_syncedVersion = t.Version();
    }
}

// --- Queries

std::optional<RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                 float maxDistance, LayerMask mask, bool includeTriggers) {
    SyncTransforms();
    const std::optional<PhysicsHit> hit =
        _world.Raycast(origin, direction, maxDistance, mask.bits, includeTriggers);
    if (!hit) return std::nullopt;
    return RaycastHit{hit->point, hit->normal, hit->distance, ColliderOf(hit->userValue)};
}

int PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius, LayerMask mask,
                                 std::span<Collider*> out, bool includeTriggers) {
    SyncTransforms();
    // The buffer is reused between calls and only grows, so the span below is cut to the caller's
    // size, not the buffer's.
    if (_overlapHits.size() < out.size()) _overlapHits.resize(out.size());
    const int n = _world.OverlapSphere(
        center, radius, mask.bits, std::span<PhysicsHit>(_overlapHits.data(), out.size()), includeTriggers);
    for (int i = 0; i < n; ++i)
        out[static_cast<size_t>(i)] = ColliderOf(_overlapHits[static_cast<size_t>(i)].userValue);
    return n;
}

} // namespace tl
