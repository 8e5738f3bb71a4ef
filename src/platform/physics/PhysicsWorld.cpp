#include "platform/physics/PhysicsWorld.h"

#include "platform/log/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/GridBroadphase.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAlignedAllocator.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <tuple>
#include <vector>

namespace tl {

namespace {

// Convex shapes keep a thin skin for robust contact; thin boxes get a thinner one.
constexpr float BOX_MARGIN = 0.04f;
constexpr float MIN_EXTENT = 1e-4f;
// A trigger pair overlaps when some contact point is at or below this distance.
constexpr float TRIGGER_DISTANCE = 0.0f;
// Two solids touch within this gap (the library keeps contact points slightly apart too).
constexpr float CONTACT_DISTANCE = 0.01f;
// cos 45 degrees: the steepest contact normal that still counts as ground.
constexpr float GROUND_NORMAL_Y = 0.70710678f;
constexpr float MAX_RAY_DISTANCE = 1e5f;
constexpr size_t RESERVED_PAIRS = 1024;
// Room in the solver's work arrays: bodies and contact points in touch in one step. About 0.8 MB.
constexpr int RESERVED_SOLVER_BODIES = 512;
constexpr int RESERVED_SOLVER_CONTACTS = 2048;
constexpr int RESERVED_MANIFOLDS = 1024;

enum class PairKind : uint8_t { Trigger, Contact };

// Names a pair by slot index, without generations. The default comparison orders by self, then
// other, then kind, and BuildEvents needs both of its lists in that order. Because an index alone
// cannot tell a reused slot from its former owner, ForgetPairs has to run when a collider goes
// away.
struct PairKey {
    uint32_t self;
    uint32_t other;
    PairKind kind;
    auto operator<=>(const PairKey&) const = default;
};

// Mirroring is dropped and zero is lifted: (-2, 0, 1) becomes (2, 0.0001, 1).
glm::vec3 AbsScale(const glm::vec3& s) {
    return glm::max(glm::abs(s), glm::vec3(MIN_EXTENT));
}

// A transform's scale read back from its rotated matrix wobbles in the last bits as it turns; a
// shape is rebuilt (out of the broadphase and back, a new shape object) only for a real change.
constexpr float SCALE_TOLERANCE = 1e-5f;

// Compares per axis and relative to the larger value, so both arguments must come from AbsScale,
// which keeps the limit above zero. From 2.0 to 2.00001 the limit is about 0.00002 and the scales
// count as the same; from 2.0 to 2.001 they do not.
bool SameScale(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 limit = SCALE_TOLERANCE * glm::max(a, b);
    return glm::all(glm::lessThanEqual(glm::abs(a - b), limit));
}

float MinComponent(const glm::vec3& v) {
    return std::min(v.x, std::min(v.y, v.z));
}
float MaxComponent(const glm::vec3& v) {
    return std::max(v.x, std::max(v.y, v.z));
}

// The library's solver keeps its work arrays from step to step, but grows each to the exact size
// of every new peak, so a busy scene allocates now and then for a long time. Room reserved up front
// keeps the steady state free of heap allocation.
struct ReservedSolver : btSequentialImpulseConstraintSolver {
    ReservedSolver() {
        // This sets capacity only; the pools stay empty and can still grow beyond it.
        m_tmpSolverBodyPool.reserve(RESERVED_SOLVER_BODIES);
        m_tmpSolverContactConstraintPool.reserve(RESERVED_SOLVER_CONTACTS);
        m_tmpSolverContactFrictionConstraintPool.reserve(RESERVED_SOLVER_CONTACTS);
        m_orderTmpConstraintPool.reserve(RESERVED_SOLVER_CONTACTS);
        m_orderFrictionConstraintPool.reserve(RESERVED_SOLVER_CONTACTS);
    }
};

// Triangles of a mesh collider, kept alive as long as the shape that reads them.
struct MeshStorage {
    // The array below holds raw pointers into both vectors, so neither may be resized once it has
    // been built.
    std::vector<btScalar> vertices; // x, y, z per vertex
    std::vector<int> indices;
    std::unique_ptr<btTriangleIndexVertexArray> array;
};

} // namespace

struct PhysicsWorld::Impl {
    static constexpr uint64_t NEVER = UINT64_MAX;

    struct Slot {
        uint32_t generation = 0;
        bool live = false;
        bool enabled = true;
        bool inWorld = false; // taking part: in the library's world, or only in the grid (outside)
        // A static or kinematic solid (a running stickman, a track piece) is kept out of the
        // library's world: it only has its entry in the grid, and the library's per-step walks
        // over every body (saving kinematic velocities, refreshing boxes) pass it by.
        bool outside = false;
        // Outside kinematic bodies: the step count when the body last started a move (its
        // interpolation pose then holds where the move began), and the step its velocity was last
        // worked out for. The velocity is worked out only where it is used: when a dynamic body
        // meets it, or when asked.
        uint64_t movedStep = NEVER;
        uint64_t velocityStep = NEVER;
        bool trigger = false;
        bool aabbDirty = false;
        bool hasBody = false;
        bool grounded = false;
        int layer = 0;
        uint64_t userValue = 0;
        ShapeDesc shape;            // mesh triangles live in `mesh`, not here
        glm::vec3 scale{1.0f};      // as last set
        glm::vec3 builtScale{1.0f}; // the absolute scale the shape was built for
        BodyDesc body;
        // Destroyed in reverse: the object, then the shape, then the triangles it reads.
        std::unique_ptr<MeshStorage> mesh;
        std::unique_ptr<btCollisionShape> btShape;
        std::unique_ptr<btCollisionObject> object; // a btRigidBody when hasBody
        // An outside collider's rotation as last given and the basis it was turned into: nothing
        // but a new pose changes an outside object's basis, so a move that keeps the rotation
        // keeps the basis, to the bit. Forgotten whenever the collider leaves the world.
        std::array<uint32_t, 4> poseRotationBits{};
        btMatrix3x3 poseBasis;
        bool poseCached = false;

        // upcast checks the object really is a body (it is not yet while one is being attached).
        btRigidBody* Body() const { return hasBody ? btRigidBody::upcast(object.get()) : nullptr; }
        bool Dynamic() const { return hasBody && !body.kinematic; }
        bool Passive() const { return !trigger && !Dynamic(); }
    };

    // Decides which broadphase pairs are worth a narrowphase at all: the layers must interact,
    // one side needs a body, and two solids need a dynamic body between them.
    struct PairFilter : btOverlapFilterCallback {
        const Impl* impl = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            const auto* a = static_cast<const btCollisionObject*>(p0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(p1->m_clientObject);
            // Objects without a slot carry a negative index, and reading a slot with it would be
            // out of range.
            if (!a || !b || a->getUserIndex() < 0 || b->getUserIndex() < 0) return false;
            return impl->PairWanted(static_cast<uint32_t>(a->getUserIndex()),
                                    static_cast<uint32_t>(b->getUserIndex()));
        }
    };

    // Before the narrowphase and the solver work on a step's pairs, the outside kinematic bodies
    // that meet a dynamic one get the velocity of their move, as the library would give every
    // kinematic body in its world.
    struct Dispatcher : btCollisionDispatcher {
        Impl* impl = nullptr;
        // Room for the manifolds of a busy step up front (the library grows the list to each
        // new peak).
        explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {
            m_manifoldsPtr.reserve(RESERVED_MANIFOLDS);
        }
        void dispatchAllCollisionPairs(btOverlappingPairCache* pairs, const btDispatcherInfo& info,
                                       btDispatcher* dispatcher) override {
            impl->SaveKinematicVelocities(*pairs);
            btCollisionDispatcher::dispatchAllCollisionPairs(pairs, info, dispatcher);
        }
    };

    btDefaultCollisionConfiguration config;
    Dispatcher dispatcher{&config};
    // Our grid rather than the library's broadphases: its tree reorders itself by comparing node
    // addresses, so the pair order (and with it the solver's results) would differ run to run,
    // and its sweep and prune sorts a moving crowd's box ends past each other on every axis,
    // which grows with the square of the crowd. See GridBroadphase.h.
    GridBroadphase broadphase;
    ReservedSolver solver;
    PairFilter filter;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    CollisionMatrix matrix;
    // A copy of the world's gravity, because ApplyBodyState hands it to bodies one by one,
    // including those that are out of the world.
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> dirtyAabbs;
    size_t liveCount = 0;
    uint64_t stepCount = 0;
    float stepDt = 1.0f / 60.0f; // the step being taken, or the last

    // The touching pairs of the last step, sorted and without duplicates. BuildEvents swaps the
    // two lists, so both keep their capacity from step to step.
    std::vector<PairKey> previousPairs;
    std::vector<PairKey> currentPairs;
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsHit> overlapScratch;

    // The sphere that OverlapSphere moves and resizes for a query. It is not added to the world,
    // and together with overlapScratch it is shared by the queries of this world, so two of them
    // must not run at once.
    btSphereShape queryShape{1.0f};
    btCollisionObject queryObject;

    Impl() {
        filter.impl = this;
        dispatcher.impl = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(ToBt(gravity));
        queryObject.setCollisionShape(&queryShape);
        queryObject.setUserIndex(-1);
        slots.reserve(256);
        previousPairs.reserve(RESERVED_PAIRS);
        currentPairs.reserve(RESERVED_PAIRS);
        events.reserve(RESERVED_PAIRS);
        overlapScratch.reserve(256);
    }

    ~Impl() {
        // The slots are declared after the world and are destroyed before it. Without this loop
        // the world would still hold pointers to freed objects when its own destructor walks them.
        for (Slot& s : slots)
            RemoveFromWorld(s);
    }

    // --- Slots

    Slot* Find(ColliderId id) {
        // The bounds check also turns away an unset id, whose index is UINT32_MAX. The generation
        // check turns away a stale one: after the collider {3, 0} is destroyed, slot 3 has
        // generation 1, so {3, 0} fails even when the slot is live again.
        if (id.index >= slots.size()) return nullptr;
        Slot& s = slots[id.index];
        return s.live && s.generation == id.generation ? &s : nullptr;
    }
    const Slot* Find(ColliderId id) const { return const_cast<Impl*>(this)->Find(id); }

    ColliderId IdOf(uint32_t index) const { return {index, slots[index].generation}; }

    bool PairWanted(uint32_t a, uint32_t b) const {
        const Slot& sa = slots[a];
        const Slot& sb = slots[b];
        // Layer, body, trigger flag and kinematic flag decide the answer, so a setter that changes
        // one of them must make the collider rejoin the world. A kinematic platform against a
        // static wall is refused, the same platform against a static trigger is wanted, and two
        // colliders without bodies are refused even if one is a trigger.
        if (!matrix.Collides(sa.layer, sb.layer)) return false;
        if (!sa.hasBody && !sb.hasBody) return false;
        if (!sa.trigger && !sb.trigger && !sa.Dynamic() && !sb.Dynamic()) return false;
        return true;
    }

    // --- Shapes

    std::unique_ptr<btCollisionShape> BuildShape(const Slot& s) const {
        // The scale is baked into the dimensions here, so a new scale means a new shape. For a
        // mesh, the slot's triangle storage must already be in place, since the shape reads it for
        // as long as it lives.
        const glm::vec3 scale = AbsScale(s.scale);
        switch (s.shape.type) {
        case ShapeType::Box: {
            const glm::vec3 half = glm::max(glm::abs(s.shape.halfExtents) * scale, glm::vec3(MIN_EXTENT));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin lies inside the box, so the outer size does not change. A smallest half
            // extent of 0.5 gives the full 0.04, while 0.05 gives 0.0125; the switch is at 0.16.
            box->setMargin(std::min(BOX_MARGIN, 0.25f * MinComponent(half)));
            return box;
        }
        // A sphere cannot be stretched, so the largest axis decides: radius 0.5 under scale (1, 2,
        // 3) becomes 1.5.
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(
                std::max(std::abs(s.shape.radius) * MaxComponent(scale), MIN_EXTENT));
        case ShapeType::Capsule: {
            // The round section takes the wider of the two side axes and the length takes Y.
            // Bullet wants the distance between the cap centres, so both radii come off the
            // height: radius 0.5 and height 2 leave 1. With Y scaled by 0.25 the height is 0.5,
            // the difference is negative, and it is held at 0, which leaves a ball.
            const float radius = std::max(std::abs(s.shape.radius) * std::max(scale.x, scale.z), MIN_EXTENT);
            const float height = std::abs(s.shape.height) * scale.y;
            return std::make_unique<btCapsuleShape>(radius, std::max(height - 2.0f * radius, 0.0f));
        }
        case ShapeType::Mesh: {
            auto mesh = std::make_unique<btBvhTriangleMeshShape>(s.mesh->array.get(), true, true);
            if (scale != glm::vec3(1.0f)) mesh->setLocalScaling(ToBt(scale)); // rebuilds the tree
            return mesh;
        }
        }
        return nullptr;
    }

    // Checks and copies the triangles, returning null after logging if they cannot be used. It
    // touches no slot, so callers run it first and can give up with the world unchanged.
    static std::unique_ptr<MeshStorage> BuildMesh(const ShapeDesc& shape) {
        if (shape.indices.empty() || shape.indices.size() % 3 != 0) {
            Log::Error("physics: a mesh collider needs triangles (3 indices each), got {} indices",
                       shape.indices.size());
            return nullptr;
        }
        for (int i : shape.indices)
            if (i < 0 || static_cast<size_t>(i) >= shape.vertices.size()) {
                Log::Error("physics: mesh index {} is out of range ({} vertices)", i, shape.vertices.size());
                return nullptr;
            }
        auto m = std::make_unique<MeshStorage>();
        // The coordinates are converted one by one, so the layout is right whichever floating type
        // btScalar is built as.
        m->vertices.reserve(shape.vertices.size() * 3);
        for (const glm::vec3& v : shape.vertices) {
            m->vertices.push_back(v.x);
            m->vertices.push_back(v.y);
            m->vertices.push_back(v.z);
        }
        m->indices = shape.indices;
        // Built last because it stores the data pointers, not copies. The strides are in bytes:
        // with 4-byte ints a triangle takes 12.
        m->array = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(m->indices.size() / 3), m->indices.data(), static_cast<int>(3 * sizeof(int)),
            static_cast<int>(shape.vertices.size()), m->vertices.data(),
            static_cast<int>(3 * sizeof(btScalar)));
        return m;
    }

    // --- World membership

    void AddToWorld(Slot& s) {
        if (s.inWorld || !s.enabled || !s.object) return;
        // Static and kinematic solids never pair with each other (PairWanted): the broadphase
        // keeps them from looking for pairs at all.
        const int group = s.Passive() ? GridBroadphase::PASSIVE_GROUP : GridBroadphase::ACTIVE_GROUP;
        if (s.Passive()) {
            // Into the grid only, as the world would put it there.
            btCollisionObject* o = s.object.get();
            btVector3 low, high;
            o->getCollisionShape()->getAabb(o->getWorldTransform(), low, high);
            o->setBroadphaseHandle(broadphase.createProxy(low, high, o->getCollisionShape()->getShapeType(),
                                                          o, group, -1, &dispatcher));
            s.outside = true;
        } else if (btRigidBody* body = s.Body())
            world.addRigidBody(body, group, -1);
        else
            world.addCollisionObject(s.object.get(), group, -1);
        world.updateSingleAabb(s.object.get());
        s.inWorld = true;
    }

    void RemoveFromWorld(Slot& s) {
        s.poseCached = false;
        if (!s.inWorld) return;
        if (s.outside) {
            btCollisionObject* o = s.object.get();
            if (btBroadphaseProxy* proxy = o->getBroadphaseHandle()) {
                broadphase.getOverlappingPairCache()->cleanProxyFromPairs(proxy, &dispatcher);
                broadphase.destroyProxy(proxy, &dispatcher);
                o->setBroadphaseHandle(nullptr);
            }
            s.outside = false;
        } else if (btRigidBody* body = s.Body())
            world.removeRigidBody(body);
        else
            world.removeCollisionObject(s.object.get());
        s.inWorld = false;
    }

    // Pairs are filtered when they are made; after a change to anything the filter reads, the
    // collider rejoins the world so its pairs are made again.
    void Rejoin(Slot& s) {
        // previousPairs is left alone on purpose: a pair that still touches after the next step
        // produces no event, and one that is no longer wanted ends there.
        if (!s.inWorld) return;
        RemoveFromWorld(s);
        AddToWorld(s);
    }

    void ForgetPairs(uint32_t index) {
        // Dropped pairs give no exit or end event. If they stayed, the next step would report them
        // with the ids now in the slot, which may belong to a different collider.
        std::erase_if(previousPairs,
                      [index](const PairKey& p) { return p.self == index || p.other == index; });
    }

    // --- Bodies

    void ApplyBodyState(Slot& s) {
        // Pushes the slot's body settings onto the Bullet body and can be repeated after a change.
        // It needs btShape for the inertia. It does not renew pairs, so a caller that switches
        // between kinematic and dynamic must rejoin afterwards.
        btRigidBody* body = s.Body();
        if (!body) return;
        // Read before setMassProps and written back after it: a mass of zero makes setMassProps
        // mark the body static, and the later setCollisionFlags clears that mark again so that a
        // kinematic body is not taken for a static one.
        int flags = body->getCollisionFlags() &
                    ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (s.body.kinematic) {
            body->setMassProps(0.0f, btVector3(0, 0, 0));
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        } else {
            // Bullet treats zero mass as immovable, so a dynamic body gets at least 1e-4. The slot
            // keeps the value as given, and Mass() returns that.
            const float mass = std::max(s.body.mass, 1e-4f);
            btVector3 inertia(0, 0, 0);
            s.btShape->calculateLocalInertia(mass, inertia);
            body->setMassProps(mass, inertia);
        }
        if (s.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else
            flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        body->setCollisionFlags(flags);
        body->updateInertiaTensor();
        body->setDamping(s.body.linearDamping, s.body.angularDamping);
        // The flag stops the world from handing its own gravity to the body when it is added or
        // when the world's gravity changes.
        body->setFlags(s.body.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY);
        // Must come after setMassProps, since Bullet stores gravity as a force: mass 2 under -9.81
        // gives -19.62.
        body->setGravity(s.body.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
        // Bodies do not fall asleep. Setting a velocity does not wake a sleeping body in Bullet,
        // so the setters here would otherwise seem to do nothing on one at rest.
        body->setActivationState(DISABLE_DEACTIVATION);
    }

    void ZeroVelocities(Slot& s) {
        btRigidBody* body = s.Body();
        if (!body) return;
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
        // A kinematic body's velocity is derived from the way between this transform and the
        // current one. Making them equal stops an earlier move from turning into speed in the next
        // step.
        body->setInterpolationWorldTransform(body->getWorldTransform());
        body->clearForces();
    }

    // Builds the collision object for the slot's current shape and body choice, keeping the pose.
    void BuildObject(Slot& s, const btTransform& pose) {
        // The world holds a raw pointer to the old object, so it has to leave before the object is
        // freed.
        RemoveFromWorld(s);
        btVector3 linear(0, 0, 0), angular(0, 0, 0);
        if (btRigidBody* old = s.Body()) {
            linear = old->getLinearVelocity();
            angular = old->getAngularVelocity();
        }
        s.object.reset();
        if (s.hasBody) {
            // There is no motion state: poses are written to and read from the object directly.
            // The mass of 0 is a placeholder that ApplyBodyState replaces.
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, s.btShape.get());
            auto body = std::make_unique<btRigidBody>(info);
            // The slot must own the body before ApplyBodyState runs, because that finds it through
            // Body().
            s.object = std::move(body);
            ApplyBodyState(s);
        } else {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.btShape.get());
        }
        // Needed before AddToWorld, since the pair filter refuses an object without an index. An
        // index also survives growth of the slot vector, which a pointer to the slot would not.
        s.object->setUserIndex(static_cast<int>(&s - slots.data()));
        s.object->setWorldTransform(pose);
        // Without this a new kinematic body would seem to travel from the origin to its pose in
        // the first step.
        s.object->setInterpolationWorldTransform(pose);
        ApplyTriggerFlag(s);
        if (btRigidBody* body = s.Body(); body && s.Dynamic()) {
            body->setLinearVelocity(linear);
            body->setAngularVelocity(angular);
        }
        AddToWorld(s);
    }

    // Unlike ApplyBodyState this also works for a plain object. The flag stops the push between
    // the two objects but not the contact points, from which trigger overlap is judged.
    void ApplyTriggerFlag(Slot& s) {
        int flags = s.object->getCollisionFlags();
        if (s.trigger)
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else
            flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
        s.object->setCollisionFlags(flags);
    }

    // Swaps in a shape built for the slot's current description and scale.
    void RebuildShape(Slot& s) {
        const bool wasIn = s.inWorld;
        // The collider leaves while the old shape is still attached, and returns once shape, flags
        // and inertia fit together.
        RemoveFromWorld(s);
        std::unique_ptr<btCollisionShape> shape = BuildShape(s);
        s.builtScale = AbsScale(s.scale);
        s.object->setCollisionShape(shape.get());
        std::swap(s.btShape, shape); // the old shape goes when `shape` does, after the object let go
        if (s.hasBody) {
            // A triangle mesh has no usable inertia in Bullet, so a dynamic body given one turns
            // kinematic and stays so even if the shape is changed again.
            if (s.shape.type == ShapeType::Mesh) s.body.kinematic = true;
            // The inertia comes from the shape, so a new shape needs it worked out again.
            ApplyBodyState(s);
        }
        if (wasIn) AddToWorld(s);
    }

    void MarkAabbDirty(uint32_t index) {
        // Three moves between two queries leave one entry and cost one box refresh.
        Slot& s = slots[index];
        if (s.aabbDirty) return;
        s.aabbDirty = true;
        dirtyAabbs.push_back(index);
    }

    void FlushAabbs() {
        for (uint32_t index : dirtyAabbs) {
            Slot& s = slots[index];
            s.aabbDirty = false;
            // The slot may have been destroyed or disabled since it was queued; then there is no
            // box in the world to refresh.
            if (s.live && s.inWorld) world.updateSingleAabb(s.object.get());
        }
        dirtyAabbs.clear();
    }

    // The world keeps updating the box of every collider in it in each step (its default), which
    // covers the ones moved since the last; the outside ones moved are updated here.
    void UpdateOutsideAabbs() {
        for (uint32_t index : dirtyAabbs) {
            Slot& s = slots[index];
            s.aabbDirty = false;
            if (s.live && s.inWorld && s.outside) UpdateOutsideAabb(*s.object);
        }
        dirtyAabbs.clear();
    }

    // What the world's own update of one box does for a static or kinematic collider (no swept
    // box, as it has no velocity of its own), straight into the grid; a runaway box the size of a
    // continent still takes the world's way, which takes the collider out of the simulation.
    void UpdateOutsideAabb(btCollisionObject& o) {
        btVector3 low, high;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
        const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                                  gContactBreakingThreshold);
        low -= threshold;
        high += threshold;
        if (o.isStaticObject() || (high - low).length2() < btScalar(1e12)) {
            broadphase.setAabb(o.getBroadphaseHandle(), low, high, &dispatcher);
        } else {
            world.updateSingleAabb(&o);
        }
    }

    // --- Kinematic velocities of outside bodies

    bool OutsideKinematic(const Slot& s) const { return s.outside && s.hasBody; }

    // A move starts: the pose it starts from is kept as the interpolation pose, as the world's
    // step would have left it.
    void StartMove(Slot& s) {
        if (s.movedStep == stepCount) return;
        s.movedStep = stepCount;
        s.object->setInterpolationWorldTransform(s.object->getWorldTransform());
    }

    // The velocity of the move since the last step over this step's time (zero when it did not
    // move), as the world gives its kinematic bodies at the start of a step.
    void SaveVelocity(Slot& s) {
        if (s.velocityStep == stepCount) return;
        s.velocityStep = stepCount;
        btRigidBody* body = s.Body();
        if (s.movedStep != stepCount) body->setInterpolationWorldTransform(body->getWorldTransform());
        body->saveKinematicState(stepDt);
    }

    void SaveKinematicVelocities(btOverlappingPairCache& pairs) {
        btBroadphasePairArray& list = pairs.getOverlappingPairArray();
        for (int i = 0; i < list.size(); ++i) {
            const auto* a = static_cast<const btCollisionObject*>(list[i].m_pProxy0->m_clientObject);
            const auto* b = static_cast<const btCollisionObject*>(list[i].m_pProxy1->m_clientObject);
            if (!a || !b || a->getUserIndex() < 0 || b->getUserIndex() < 0) continue;
            Slot& sa = slots[static_cast<size_t>(a->getUserIndex())];
            Slot& sb = slots[static_cast<size_t>(b->getUserIndex())];
            if (OutsideKinematic(sa) && sb.Dynamic()) SaveVelocity(sa);
            if (OutsideKinematic(sb) && sa.Dynamic()) SaveVelocity(sb);
        }
    }

    // What the world's step gave, or would have given, an outside kinematic body. Moved again
    // since the last step, it is the velocity that covers the move so far.
    void KinematicVelocity(const Slot& s, btVector3& linear, btVector3& angular) const {
        const btRigidBody* body = s.Body();
        const bool movedSince = s.movedStep == stepCount;
        const bool lastStep = stepCount > 0;
        if (!movedSince && lastStep && s.velocityStep == stepCount - 1) {
            linear = body->getLinearVelocity();
            angular = body->getAngularVelocity();
        } else if (movedSince || (lastStep && s.movedStep == stepCount - 1)) {
            btTransformUtil::calculateVelocity(body->getInterpolationWorldTransform(),
                                               body->getWorldTransform(), stepDt, linear, angular);
        } else {
            linear.setZero();
            angular.setZero();
        }
    }

    // --- Step bookkeeping

    // Trigger overlap is judged from this step's points only: kept points from earlier steps do
    // not follow a collider that slides deep through a trigger, and would keep a pair alive.
    void ForgetTriggerPoints() {
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            // A trigger reports no contact response. This has to happen before the step, whose
            // narrowphase then fills in the points that hold for the new poses.
            if (!m->getBody0()->hasContactResponse() || !m->getBody1()->hasContactResponse())
                m->clearManifold();
        }
    }

    // Reads the contact manifolds left by the step and produces the sorted pair list for
    // BuildEvents, setting the grounded flags on the way. A grounded flag therefore describes the
    // last step alone.
    void CollectPairs() {
        currentPairs.clear();
        for (Slot& s : slots)
            s.grounded = false;
        const int manifolds = dispatcher.getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int contacts = m->getNumContacts();
            if (contacts == 0) continue;
            const int ia = m->getBody0()->getUserIndex();
            const int ib = m->getBody1()->getUserIndex();
            if (ia < 0 || ib < 0) continue;
            const uint32_t a = static_cast<uint32_t>(ia), b = static_cast<uint32_t>(ib);
            Slot& sa = slots[a];
            Slot& sb = slots[b];
            if (!sa.inWorld || !sb.inWorld || !PairWanted(a, b)) continue;

            // The smallest distance decides, and negative means penetration: points at 0.03 and
            // -0.002 give -0.002, a touch. A pair whose nearest point is at 0.005 counts as a
            // contact between solids but not as a trigger overlap.
            float nearest = m->getContactPoint(0).getDistance();
            for (int c = 1; c < contacts; ++c)
                nearest = std::min(nearest, m->getContactPoint(c).getDistance());

            if (sa.trigger || sb.trigger) {
                if (nearest > TRIGGER_DISTANCE) continue;
                // Two triggers that overlap yield two entries, one with each of them as self.
                if (sa.trigger) currentPairs.push_back({a, b, PairKind::Trigger});
                if (sb.trigger) currentPairs.push_back({b, a, PairKind::Trigger});
                continue;
            }
            if (nearest > CONTACT_DISTANCE) continue;
            currentPairs.push_back({a, b, PairKind::Contact});
            currentPairs.push_back({b, a, PairKind::Contact});
            for (int c = 0; c < contacts; ++c) {
                const btManifoldPoint& p = m->getContactPoint(c);
                if (p.getDistance() > CONTACT_DISTANCE) continue;
                // The normal points from B to A: it pushes A along +n and B along -n.
                const float up = p.m_normalWorldOnB.y();
                // Standing flat on B gives A a value of 1. A 30 degree slope gives 0.87 and still
                // counts as ground, a 60 degree slope gives 0.5 and does not. The negated test
                // covers the case where Bullet lists the lower collider first.
                if (up >= GROUND_NORMAL_Y) sa.grounded = true;
                if (-up >= GROUND_NORMAL_Y) sb.grounded = true;
            }
        }
        // Sorting makes the event order follow slot indexes instead of the manifold order, and the
        // merge in BuildEvents depends on it. Duplicates would otherwise report the same change
        // twice.
        std::sort(currentPairs.begin(), currentPairs.end());
        currentPairs.erase(std::unique(currentPairs.begin(), currentPairs.end()), currentPairs.end());
    }

    void EmitEvent(const PairKey& p, bool begins) {
        PhysicsEvent e;
        if (p.kind == PairKind::Trigger)
            e.type = begins ? PhysicsEventType::TriggerEnter : PhysicsEventType::TriggerExit;
        else
            e.type = begins ? PhysicsEventType::ContactBegin : PhysicsEventType::ContactEnd;
        // Ids and user values are read from the slots now, so both slots must still hold the
        // colliders of the pair; ForgetPairs sees to that when one is destroyed.
        e.self = IdOf(p.self);
        e.other = IdOf(p.other);
        e.selfValue = slots[p.self].userValue;
        e.otherValue = slots[p.other].userValue;
        events.push_back(e);
    }

    // Both lists are sorted, so one merge finds what began and what ended, already in order.
    void BuildEvents() {
        // For previous pairs (1,2), (1,5) and current pairs (1,2), (1,7) of one kind: (1,2) is in
        // both and is skipped, (1,5) sorts before (1,7) and ends, then the previous list is used
        // up and (1,7) begins.
        events.clear();
        size_t i = 0, j = 0;
        while (i < previousPairs.size() || j < currentPairs.size()) {
            if (j == currentPairs.size() ||
                (i < previousPairs.size() && previousPairs[i] < currentPairs[j])) {
                EmitEvent(previousPairs[i++], false);
            } else if (i == previousPairs.size() || currentPairs[j] < previousPairs[i]) {
                EmitEvent(currentPairs[j++], true);
            } else {
                ++i;
                ++j;
            }
        }
        previousPairs.swap(currentPairs);
    }

    // Bit n of the mask stands for layer n, so a mask of 8 finds layer 3 alone. Disabled colliders
    // drop out because they are not in the world.
    bool QueryWants(const btCollisionObject* o, uint32_t layerMask, bool includeTriggers) const {
        const int index = o->getUserIndex();
        if (index < 0) return false;
        const Slot& s = slots[static_cast<size_t>(index)];
        return s.live && s.inWorld && ((layerMask >> (s.layer & 31)) & 1u) && (includeTriggers || !s.trigger);
    }

    // --- Query callbacks

    struct NearestRay : btCollisionWorld::RayResultCallback {
        const Impl* impl;
        uint32_t mask;
        bool includeTriggers;
        int bestIndex = -1;
        btVector3 normal{0, 0, 0};

        btVector3 from, to;
        btVector3 inverseDirection;
        unsigned int signs[3];

        NearestRay(const Impl* i, uint32_t m, bool t, const btVector3& rayFrom, const btVector3& rayTo)
            : impl(i), mask(m), includeTriggers(t), from(rayFrom), to(rayTo) {
            m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
            // The two ends must differ, or there is no direction to normalize.
            const btVector3 d = (to - from).normalized();
            // An axis the ray does not move along gets a huge finite value instead of a division
            // by zero, whose infinity could turn into NaN when multiplied by zero in the box test.
            inverseDirection =
                btVector3(d[0] == 0 ? BT_LARGE_FLOAT : 1 / d[0], d[1] == 0 ? BT_LARGE_FLOAT : 1 / d[1],
                          d[2] == 0 ? BT_LARGE_FLOAT : 1 / d[2]);
            for (int k = 0; k < 3; ++k)
                signs[k] = inverseDirection[k] < 0.0;
        }

        // The broadphase offers every collider; the box test keeps the exact test for the few
        // whose bounds the ray crosses.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!impl->QueryWants(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask,
                                  includeTriggers))
                return false;
            // The direction has unit length, so the box test measures in distance and its upper
            // limit is the length of the ray, not 1.
            const btVector3 bounds[2] = {proxy->m_aabbMin, proxy->m_aabbMax};
            btScalar lambda = 0;
            return btRayAabb2(from, inverseDirection, signs, bounds, lambda, 0, (to - from).length());
        }

        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
            const int index = r.m_collisionObject->getUserIndex();
            // Equal distances go to the lower collider, whatever order the tree visits them in.
            if (bestIndex >= 0 && (r.m_hitFraction > m_closestHitFraction ||
                                   (r.m_hitFraction == m_closestHitFraction && index > bestIndex)))
                return m_closestHitFraction;
            // The library reads this fraction to skip whatever lies farther away, so it must
            // shrink with each accepted hit.
            m_closestHitFraction = r.m_hitFraction;
            m_collisionObject = r.m_collisionObject;
            bestIndex = index;
            // Some shapes report the normal in their own space; the rotation of the object brings
            // it into world space.
            normal = normalInWorldSpace
                         ? r.m_hitNormalLocal
                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            return m_closestHitFraction;
        }
    };

    // Gathers the contact points between the query sphere and the colliders that pass the filter.
    // One collider can add several hits, and generation and user value stay unset; OverlapSphere
    // sorts, thins and completes them.
    struct SphereContacts : btCollisionWorld::ContactResultCallback {
        const Impl* impl = nullptr;
        const btCollisionObject* query = nullptr;
        uint32_t mask = 0;
        bool includeTriggers = true;
        std::vector<PhysicsHit>* hits = nullptr;

        bool needsCollision(btBroadphaseProxy* proxy) const override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            return o != query && impl->QueryWants(o, mask, includeTriggers);
        }

        btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                                 const btCollisionObjectWrapper* w1, int, int) override {
            // Bullet also reports points a small gap apart; a positive distance means the sphere
            // does not reach the collider.
            if (cp.getDistance() > 0.0f) return 0;
            // The sphere may be passed as either side, so the side is looked up before choosing
            // the point on the other collider's surface and the sign of the normal.
            const bool queryIsA = w0->getCollisionObject() == query;
            const btCollisionObject* other = queryIsA ? w1->getCollisionObject() : w0->getCollisionObject();
            const int index = other->getUserIndex();
            if (index < 0) return 0;
            PhysicsHit h;
            // The normal on B points towards A: towards the sphere when the sphere is A.
            h.point = ToGlm(queryIsA ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
            h.normal = ToGlm(queryIsA ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
            h.distance = cp.getDistance();
            h.collider.index = static_cast<uint32_t>(index);
            hits->push_back(h);
            return 0;
        }
    };
};

// --- PhysicsWorld

namespace {

// The allocator hook serves the whole process, so this counts for all worlds together and may be
// raised from several threads. Relaxed order is enough, as no other data depends on it.
std::atomic<uint64_t> g_libraryAllocations{0};

void* CountedAlloc(size_t size) {
    g_libraryAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void CountedFree(void* p) {
    std::free(p);
}

} // namespace

void PhysicsWorld::CountLibraryAllocations() {
    // The library aligns on top of this allocator, so every block passes through it; blocks taken
    // before still go back to the same free().
    btAlignedAllocSetCustom(CountedAlloc, CountedFree);
}

uint64_t PhysicsWorld::LibraryAllocationCount() {
    return g_libraryAllocations.load(std::memory_order_relaxed);
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(const glm::vec3& gravity) {
    _impl->gravity = gravity;
    _impl->world.setGravity(ToBt(gravity));
    // The world passes new gravity on to the bodies it contains; this loop also reaches those of
    // disabled colliders and restores zero for bodies that ignore gravity.
    for (auto& s : _impl->slots)
        if (s.live && s.hasBody) _impl->ApplyBodyState(s);
}

glm::vec3 PhysicsWorld::Gravity() const {
    return _impl->gravity;
}

void PhysicsWorld::SetCollisionMatrix(const CollisionMatrix& matrix) {
    // Rejoining throws away the pairs of every collider, so an unchanged matrix must not cost
    // that.
    if (matrix == _impl->matrix) return;
    _impl->matrix = matrix;
    for (auto& s : _impl->slots)
        if (s.live) _impl->Rejoin(s);
}

const CollisionMatrix& PhysicsWorld::Matrix() const {
    return _impl->matrix;
}

ColliderId PhysicsWorld::CreateCollider(const ColliderDesc& desc) {
    Impl& w = *_impl;
    std::unique_ptr<MeshStorage> mesh;
    if (desc.shape.type == ShapeType::Mesh) {
        mesh = Impl::BuildMesh(desc.shape);
        if (!mesh) return {};
    }
    uint32_t index;
    if (!w.freeSlots.empty()) {
        index = w.freeSlots.back();
        w.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(w.slots.size());
        w.slots.emplace_back();
    }
    Impl::Slot& s = w.slots[index];
    s.live = true;
    s.enabled = desc.enabled;
    s.inWorld = false;
    s.trigger = desc.trigger;
    s.aabbDirty = false;
    s.hasBody = false;
    s.grounded = false;
    s.movedStep = Impl::NEVER;
    s.velocityStep = Impl::NEVER;
    s.layer = desc.layer & 31;
    s.userValue = desc.userValue;
    s.shape = desc.shape;
    s.shape.vertices.clear();
    s.shape.indices.clear();
    s.scale = desc.scale;
    s.body = BodyDesc{};
    s.mesh = std::move(mesh);
    s.btShape = w.BuildShape(s);
    s.builtScale = AbsScale(s.scale);
    w.BuildObject(s, ToBt(desc.position, glm::normalize(desc.rotation)));
    ++w.liveCount;
    return w.IdOf(index);
}

void PhysicsWorld::DestroyCollider(ColliderId id) {
    Impl& w = *_impl;
    Impl::Slot* s = w.Find(id);
    if (!s) return;
    // Out of the world first, then the object, the shape it points to, and the triangles the shape
    // reads. Freeing in another order would leave one of them pointing at freed memory.
    w.RemoveFromWorld(*s);
    w.ForgetPairs(id.index);
    s->object.reset();
    s->btShape.reset();
    s->mesh.reset();
    s->live = false;
    // Raised here and not on reuse, so the id is dead from this moment on. The overlaps of the
    // collider end without an event.
    ++s->generation;
    w.freeSlots.push_back(id.index);
    --w.liveCount;
}

bool PhysicsWorld::IsValid(ColliderId id) const {
    return _impl->Find(id) != nullptr;
}
size_t PhysicsWorld::ColliderCount() const {
    return _impl->liveCount;
}

bool PhysicsWorld::SetShape(ColliderId id, const ShapeDesc& shape) {
    Impl& w = *_impl;
    Impl::Slot* s = w.Find(id);
    if (!s) return false;
    std::unique_ptr<MeshStorage> mesh;
    if (shape.type == ShapeType::Mesh) {
        // A bad mesh returns before the slot is touched, so the collider keeps its old shape.
        mesh = Impl::BuildMesh(shape);
        if (!mesh) return false;
    }
    s->shape = shape;
    s->shape.vertices.clear();
    s->shape.indices.clear();
    std::swap(s->mesh, mesh); // the old triangles stay until the old shape is gone
    w.RebuildShape(*s);
    return true;
}

void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Impl& w = *_impl;
    Impl::Slot* s = w.Find(id);
    if (!s || s->enabled == enabled) return;
    s->enabled = enabled;
    if (enabled) {
        w.AddToWorld(*s);
    } else {
        w.RemoveFromWorld(*s);
        // Disabling gives no exit or end events. If the collider is enabled again and still
        // touches something, the next step reports that as a new begin.
        w.ForgetPairs(id.index);
    }
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->enabled;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool trigger) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || s->trigger == trigger) return;
    s->trigger = trigger;
    // The kind is part of the pair key, so a pair that touches across this change gives a
    // ContactEnd and a TriggerEnter in the next step, or the reverse.
    _impl->ApplyTriggerFlag(*s);
    _impl->Rejoin(*s);
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->trigger;
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || s->layer == (layer & 31)) return;
    s->layer = layer & 31;
    _impl->Rejoin(*s);
}

int PhysicsWorld::Layer(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s ? s->layer : 0;
}

namespace {
// Poses and scales multiplied down a hierarchy can overflow to infinities or NaNs; those never
// reach the broadphase (its AABB tree breaks on them): the collider keeps its last one.
bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Finite(const glm::quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
} // namespace

void PhysicsWorld::SetPose(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !Finite(position)) return;
    std::array<uint32_t, 4> rotationBits;
    std::memcpy(rotationBits.data(), &rotation, sizeof rotationBits);
    // The rotation kept was finite.
    if (!s->outside || !s->poseCached || rotationBits != s->poseRotationBits) {
        if (!Finite(rotation)) return;
        s->poseBasis = ToBt(position, glm::normalize(rotation)).getBasis();
        s->poseRotationBits = rotationBits;
        s->poseCached = s->outside;
    }
    const btTransform pose(s->poseBasis, ToBt(position));
    // A kinematic body keeps its last stepped pose as the start of the move; the rest jump.
    if (_impl->OutsideKinematic(*s)) _impl->StartMove(*s);
    s->object->setWorldTransform(pose);
    if (!s->hasBody || !s->body.kinematic) s->object->setInterpolationWorldTransform(pose);
    _impl->MarkAabbDirty(id.index);
}

void PhysicsWorld::Teleport(ColliderId id, const glm::vec3& position, const glm::quat& rotation) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !Finite(position) || !Finite(rotation)) return;
    const btTransform pose = ToBt(position, glm::normalize(rotation));
    s->poseCached = false;
    s->object->setWorldTransform(pose);
    s->object->setInterpolationWorldTransform(pose);
    if (_impl->OutsideKinematic(*s)) s->movedStep = _impl->stepCount; // a move that starts here
    _impl->MarkAabbDirty(id.index);
}

glm::vec3 PhysicsWorld::Position(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s ? ToGlm(s->object->getWorldTransform().getOrigin()) : glm::vec3(0.0f);
}

glm::quat PhysicsWorld::Rotation(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s ? ToGlm(s->object->getWorldTransform().getRotation()) : glm::quat(1, 0, 0, 0);
}

void PhysicsWorld::SetScale(ColliderId id, const glm::vec3& scale) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !Finite(scale)) return;
    s->scale = scale;
    // Compared with the scale the shape was built for, not the last one set, so small changes add
    // up: growing from 1 by 0.000004 a call, the third call exceeds the tolerance and rebuilds.
    // Scale() returns the value as set in either case.
    if (!SameScale(AbsScale(scale), s->builtScale)) _impl->RebuildShape(*s);
}

glm::vec3 PhysicsWorld::Scale(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s ? s->scale : glm::vec3(1.0f);
}

void PhysicsWorld::SetUserValue(ColliderId id, uint64_t value) {
    if (Impl::Slot* s = _impl->Find(id)) s->userValue = value;
}

uint64_t PhysicsWorld::UserValue(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s ? s->userValue : 0;
}

// --- Bodies

void PhysicsWorld::AttachBody(ColliderId id, const BodyDesc& body) {
    Impl& w = *_impl;
    Impl::Slot* s = w.Find(id);
    if (!s) return;
    // Copied by value, because BuildObject frees the object it comes from.
    const btTransform pose = s->object->getWorldTransform();
    const bool hadBody = s->hasBody;
    s->hasBody = true;
    s->body = body;
    if (!body.kinematic && s->shape.type == ShapeType::Mesh) {
        Log::Warning("physics: a mesh collider cannot be dynamic; its body stays kinematic");
        s->body.kinematic = true;
    }
    // An existing body takes the new settings in place and rejoins, as its kinematic flag may have
    // changed. A collider without one needs its plain object replaced by a rigid body. Both ways
    // end at rest.
    if (hadBody) {
        w.ApplyBodyState(*s);
        w.ZeroVelocities(*s);
        w.Rejoin(*s);
    } else {
        w.BuildObject(*s, pose);
        w.ZeroVelocities(*s);
    }
}

void PhysicsWorld::DetachBody(ColliderId id) {
    Impl& w = *_impl;
    Impl::Slot* s = w.Find(id);
    if (!s || !s->hasBody) return;
    const btTransform pose = s->object->getWorldTransform();
    // Cleared first, so that BuildObject makes a plain object at the same pose.
    s->hasBody = false;
    w.BuildObject(*s, pose);
}

bool PhysicsWorld::HasBody(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->hasBody;
}

void PhysicsWorld::SetKinematic(ColliderId id, bool kinematic) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !s->hasBody || s->body.kinematic == kinematic) return;
    if (!kinematic && s->shape.type == ShapeType::Mesh) return; // triangle meshes only move kinematically
    s->body.kinematic = kinematic;
    _impl->ApplyBodyState(*s);
    _impl->ZeroVelocities(*s);
    // Both the broadphase group and the pair filter depend on whether the body is dynamic.
    _impl->Rejoin(*s);
}

bool PhysicsWorld::IsDynamic(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->Dynamic();
}

bool PhysicsWorld::IsKinematic(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->hasBody && s->body.kinematic;
}

void PhysicsWorld::SetMass(ColliderId id, float mass) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !s->hasBody) return;
    // Kept for a kinematic body too, and used once it becomes dynamic. The pair filter does not
    // read the mass, so no rejoin is needed.
    s->body.mass = mass;
    _impl->ApplyBodyState(*s);
}

float PhysicsWorld::Mass(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->hasBody ? s->body.mass : 0.0f;
}

void PhysicsWorld::SetUseGravity(ColliderId id, bool useGravity) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !s->hasBody) return;
    s->body.useGravity = useGravity;
    _impl->ApplyBodyState(*s);
}

bool PhysicsWorld::UsesGravity(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->hasBody && s->body.useGravity;
}

void PhysicsWorld::SetMaxAngularVelocity(ColliderId id, float radiansPerSecond) {
    Impl::Slot* s = _impl->Find(id);
    // Takes effect at the end of the next step, not now. A negative limit becomes 0, which stops
    // the spin after each step.
    if (s && s->hasBody) s->body.maxAngularVelocity = std::max(radiansPerSecond, 0.0f);
}

float PhysicsWorld::MaxAngularVelocity(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->hasBody ? s->body.maxAngularVelocity : 0.0f;
}

void PhysicsWorld::SetDamping(ColliderId id, float linear, float angular) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !s->hasBody) return;
    s->body.linearDamping = linear;
    s->body.angularDamping = angular;
    s->Body()->setDamping(linear, angular);
}

glm::vec3 PhysicsWorld::LinearVelocity(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    if (!s || !s->hasBody) return glm::vec3(0.0f);
    if (!_impl->OutsideKinematic(*s)) return ToGlm(s->Body()->getLinearVelocity());
    btVector3 linear, angular;
    _impl->KinematicVelocity(*s, linear, angular);
    return ToGlm(linear);
}

void PhysicsWorld::SetLinearVelocity(ColliderId id, const glm::vec3& velocity) {
    Impl::Slot* s = _impl->Find(id);
    // Kinematic bodies are skipped: the step derives their velocity from the poses and would
    // overwrite this one.
    if (s && s->Dynamic()) s->Body()->setLinearVelocity(ToBt(velocity));
}

glm::vec3 PhysicsWorld::AngularVelocity(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    if (!s || !s->hasBody) return glm::vec3(0.0f);
    if (!_impl->OutsideKinematic(*s)) return ToGlm(s->Body()->getAngularVelocity());
    btVector3 linear, angular;
    _impl->KinematicVelocity(*s, linear, angular);
    return ToGlm(angular);
}

void PhysicsWorld::SetAngularVelocity(ColliderId id, const glm::vec3& velocity) {
    Impl::Slot* s = _impl->Find(id);
    if (s && s->Dynamic()) s->Body()->setAngularVelocity(ToBt(velocity));
}

void PhysicsWorld::AddVelocityChange(ColliderId id, const glm::vec3& change) {
    Impl::Slot* s = _impl->Find(id);
    if (!s || !s->Dynamic()) return;
    btRigidBody* body = s->Body();
    // Acts at once and regardless of mass, unlike a force.
    body->setLinearVelocity(body->getLinearVelocity() + ToBt(change));
}

void PhysicsWorld::AddTorque(ColliderId id, const glm::vec3& torque) {
    Impl::Slot* s = _impl->Find(id);
    // Torque adds up until the next step uses and clears it, and its effect depends on inertia and
    // step length.
    if (s && s->Dynamic()) s->Body()->applyTorque(ToBt(torque));
}

bool PhysicsWorld::IsGrounded(ColliderId id) const {
    const Impl::Slot* s = _impl->Find(id);
    return s && s->grounded;
}

// --- Simulation

void PhysicsWorld::Step(float dt) {
    Impl& w = *_impl;
    if (!(dt > 0.0f)) return;
    w.stepDt = dt;
    w.UpdateOutsideAabbs(); // the step refreshes the boxes of the colliders in the world itself
    w.ForgetTriggerPoints();
    // No maximum of substeps: exactly one internal step of dt, never paced by wall time.
    w.world.stepSimulation(dt, 0, dt);
    for (Impl::Slot& s : w.slots) {
        if (!s.live || !s.inWorld || !s.Dynamic()) continue;
        btRigidBody* body = s.Body();
        const btVector3 spin = body->getAngularVelocity();
        const float max = s.body.maxAngularVelocity;
        if (spin.length2() > max * max) body->setAngularVelocity(spin * (max / spin.length()));
    }
    w.CollectPairs();
    w.BuildEvents();
    ++w.stepCount;
}

std::span<const PhysicsEvent> PhysicsWorld::Events() const {
    // A view into the live list: the next step rewrites it, so copy whatever must last longer.
    return _impl->events;
}
uint64_t PhysicsWorld::StepCount() const {
    return _impl->stepCount;
}

// --- Queries

std::optional<PhysicsHit> PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, uint32_t layerMask, bool includeTriggers) {
    Impl& w = *_impl;
    const float length = glm::length(direction);
    // The negated comparisons also refuse NaN. A direction too short to normalize finds nothing.
    if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return std::nullopt;
    // Colliders moved since the last step still have old boxes, and the ray would miss them at
    // their new place.
    w.FlushAabbs();
    const glm::vec3 dir = direction / length;
    const float reach = std::min(maxDistance, MAX_RAY_DISTANCE);
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + dir * reach);
    Impl::NearestRay ray(&w, layerMask, includeTriggers, from, to);
    w.world.rayTest(from, to, ray);
    if (ray.bestIndex < 0) return std::nullopt;
    PhysicsHit hit;
    // The fraction runs from origin to the shortened end point, so it is scaled by reach and not
    // by maxDistance: 0.2 of a reach of 50 is 10.
    hit.distance = ray.m_closestHitFraction * reach;
    hit.point = origin + dir * hit.distance;
    const float n = ray.normal.length();
    // A hit without a usable normal gets one that faces back along the ray.
    hit.normal = n > 0.0f ? ToGlm(ray.normal / n) : -dir;
    hit.collider = w.IdOf(static_cast<uint32_t>(ray.bestIndex));
    hit.userValue = w.slots[static_cast<size_t>(ray.bestIndex)].userValue;
    return hit;
}

int PhysicsWorld::OverlapSphere(const glm::vec3& center, float radius, uint32_t layerMask,
                                std::span<PhysicsHit> out, bool includeTriggers) {
    Impl& w = *_impl;
    if (out.empty()) return 0;
    w.FlushAabbs();
    w.queryShape.setUnscaledRadius(std::max(radius, MIN_EXTENT));
    w.queryObject.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
    w.overlapScratch.clear();
    Impl::SphereContacts contacts;
    contacts.impl = &w;
    contacts.query = &w.queryObject;
    contacts.mask = layerMask;
    contacts.includeTriggers = includeTriggers;
    contacts.hits = &w.overlapScratch;
    w.world.contactTest(&w.queryObject, contacts);

    // One hit per collider (its deepest point), in collider order.
    auto& hits = w.overlapScratch;
    // The smallest distance is the deepest, so the best hit leads each collider's run. The point
    // coordinates break ties, which keeps the result independent of the order contacts arrive in.
    std::sort(hits.begin(), hits.end(), [](const PhysicsHit& a, const PhysicsHit& b) {
        return std::tie(a.collider.index, a.distance, a.point.x, a.point.y, a.point.z) <
               std::tie(b.collider.index, b.distance, b.point.x, b.point.y, b.point.z);
    });
    int written = 0;
    // Sorted hits (2, -0.05), (4, -0.3), (4, -0.1) write collider 2 and then collider 4 at -0.3.
    // When out is full the higher slot indexes are left off, so the return value is the number
    // written, not the number found.
    for (size_t i = 0; i < hits.size() && static_cast<size_t>(written) < out.size(); ++i) {
        if (i > 0 && hits[i].collider.index == hits[i - 1].collider.index) continue;
        PhysicsHit h = hits[i];
        h.collider = w.IdOf(h.collider.index);
        h.userValue = w.slots[h.collider.index].userValue;
        out[static_cast<size_t>(written++)] = h;
    }
    return written;
}

} // namespace tl
