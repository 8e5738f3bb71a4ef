// The physics world on its own: trigger and contact events, bodies, the layer matrix, queries
// and determinism.

#include "platform/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

namespace tl {
namespace {

// The fixed step length that World::Step passes on. Expected frame numbers and speeds below depend
// on it.
constexpr float DT = 1.0f / 60.0f;

struct Recorded {
    PhysicsEventType type;
    uint64_t self;
    uint64_t other;
    // Comparing member by member lets whole event lists be checked at once, including their order.
    bool operator==(const Recorded&) const = default;
};

struct World {
    PhysicsWorld world;
    std::vector<Recorded> events;

    // The size is given as half extents, so {1, 1, 1} is a box 2 wide. The user value is how
    // events and hits identify the collider, so tests give each one its own. No body is attached,
    // which makes the box static.
    ColliderId Box(glm::vec3 pos, glm::vec3 half, uint64_t user, bool trigger = false, int layer = 0) {
        ColliderDesc d;
        d.shape = ShapeDesc::Box(half);
        d.position = pos;
        d.trigger = trigger;
        d.layer = layer;
        d.userValue = user;
        return world.CreateCollider(d);
    }
    ColliderId Sphere(glm::vec3 pos, float r, uint64_t user, bool trigger = false, int layer = 0) {
        ColliderDesc d;
        d.shape = ShapeDesc::Sphere(r);
        d.position = pos;
        d.trigger = trigger;
        d.layer = layer;
        d.userValue = user;
        return world.CreateCollider(d);
    }
    // The collider comes first and the body is attached to it by id. Without a body it would be
    // static and could not meet a static trigger.
    ColliderId KinematicSphere(glm::vec3 pos, float r, uint64_t user, int layer = 0) {
        ColliderId id = Sphere(pos, r, user, false, layer);
        BodyDesc b;
        b.kinematic = true;
        world.AttachBody(id, b);
        return id;
    }
    // The body description leaves the kinematic flag at its default, which gives a dynamic body
    // that falls and can be pushed.
    ColliderId DynamicSphere(glm::vec3 pos, float r, uint64_t user, float mass = 1.0f) {
        ColliderId id = Sphere(pos, r, user);
        BodyDesc b;
        b.mass = mass;
        world.AttachBody(id, b);
        return id;
    }
    // Steps and keeps this step's events.
    const std::vector<Recorded>& Step() {
        // The returned reference is to this vector, which the next Step overwrites; a test that
        // needs an older list has to copy it.
        events.clear();
        world.Step(DT);
        for (const PhysicsEvent& e : world.Events())
            events.push_back({e.type, e.selfValue, e.otherValue});
        return events;
    }
    // Sets the pose with an identity rotation. On a kinematic body such a move also counts as
    // motion and gives it a velocity in the next step.
    void Move(ColliderId id, glm::vec3 p) { world.SetPose(id, p, glm::quat(1, 0, 0, 0)); }
};

using T = PhysicsEventType;

TEST(PhysicsTriggers, BodyPassingThroughGivesOneEnterAndOneExit) {
    World w;
    w.Box({0, 0, 0}, {1, 1, 1}, 1, true);
    ColliderId runner = w.KinematicSphere({-3, 0, 0}, 0.25f, 2);
    std::vector<std::pair<int, Recorded>> seen;
    for (int i = 0; i <= 60; ++i) {
        // Step 17 puts the centre at -1.3, still clear of the box, and step 18 at -1.2, touching
        // it. Step 42 gives 1.2, and step 43 gives 1.3, clear again.
        w.Move(runner, {-3.0f + 0.1f * static_cast<float>(i), 0, 0});
        for (const Recorded& r : w.Step())
            seen.push_back({i, r});
    }
    // Two events in total means the solid runner gets none: a trigger pair is reported only to the
    // side that is a trigger.
    ASSERT_EQ(seen.size(), 2u);
    // Overlap starts when the sphere's edge reaches the box (x = -1.25) and ends past x = 1.25.
    EXPECT_EQ(seen[0].second, (Recorded{T::TriggerEnter, 1, 2}));
    EXPECT_EQ(seen[0].first, 18);
    EXPECT_EQ(seen[1].second, (Recorded{T::TriggerExit, 1, 2}));
    EXPECT_EQ(seen[1].first, 43);
}

TEST(PhysicsTriggers, SwitchingTheTriggerOffAndOnGivesAFreshEnterAndNoExit) {
    World w;
    ColliderId trigger = w.Box({0, 0, 0}, {1, 1, 1}, 1, true);
    w.KinematicSphere({0, 0, 0}, 0.25f, 2);
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 1, 2}}));
    // The overlap continues, but only its start is an event.
    EXPECT_TRUE(w.Step().empty());

    w.world.SetEnabled(trigger, false);
    EXPECT_TRUE(w.Step().empty()); // switched off: its pair ends silently
    w.world.SetEnabled(trigger, true);
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 1, 2}}));

    // Off and on again between two steps still counts as a new overlap.
    w.world.SetEnabled(trigger, false);
    w.world.SetEnabled(trigger, true);
    // No step ran while the trigger was off, yet enter comes again. Switching off has to drop the
    // pair at once rather than when the next step looks at the flag.
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 1, 2}}));
}

TEST(PhysicsTriggers, TeleportAcrossGivesNothing) {
    World w;
    // The box is 0.5 deep each way and the sphere's radius is 0.25, so they meet only for x
    // between -0.75 and 0.75. Both -3 and 3 are far outside.
    w.Box({0, 0, 0}, {0.5f, 2, 2}, 1, true);
    ColliderId runner = w.KinematicSphere({-3, 0, 0}, 0.25f, 2);
    EXPECT_TRUE(w.Step().empty());
    w.Move(runner, {3, 0, 0});
    EXPECT_TRUE(w.Step().empty());
    w.Move(runner, {-3, 0, 0});
    EXPECT_TRUE(w.Step().empty());
}

// The boxes overlap and one of them is a trigger, but a pair needs a body on at least one side.
TEST(PhysicsTriggers, TwoCollidersWithoutBodiesNeverMeet) {
    World w;
    w.Box({0, 0, 0}, {1, 1, 1}, 1, true);
    w.Box({0.5f, 0, 0}, {1, 1, 1}, 2);
    EXPECT_TRUE(w.Step().empty());
}

TEST(PhysicsTriggers, TwoTriggersEachReportTheOther) {
    World w;
    w.Box({0, 0, 0}, {1, 1, 1}, 1, true);
    ColliderId b = w.Sphere({0.5f, 0, 0}, 0.5f, 2, true);
    w.world.AttachBody(b, BodyDesc{.kinematic = true});
    // Each trigger gets an event with itself as self, so one overlap gives two events. A single
    // body, on the second one, is enough for both.
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 1, 2}, {T::TriggerEnter, 2, 1}}));
}

TEST(PhysicsTriggers, EventsComeInColliderOrder) {
    World w;
    // Created in an order unlike their ids' order of overlap.
    ColliderId t0 = w.Box({0, 0, 0}, {1, 1, 1}, 10, true);
    ColliderId t1 = w.Box({5, 0, 0}, {1, 1, 1}, 11, true);
    ColliderId r0 = w.KinematicSphere({-5, 0, 0}, 0.25f, 20);
    ColliderId r1 = w.KinematicSphere({-5, 0, 0}, 0.25f, 21);
    w.Step();
    // The runners are moved in the reverse of their creation order, so events that followed the
    // order of the moves would fail the comparison.
    w.Move(r1, {0, 0, 0});
    w.Move(r0, {5, 0, 0});
    // Copied, because the Step further down refills the vector behind the returned reference.
    std::vector<Recorded> both = w.Step();
    w.Move(r0, {0, 0, 0});
    std::vector<Recorded> expected{{T::TriggerEnter, 10, 21}, {T::TriggerEnter, 11, 20}};
    EXPECT_EQ(both, expected);
    // The enter comes before the exit because trigger 10 was created before trigger 11, not
    // because of the event types. The runner 21 stays inside trigger 10 and adds nothing.
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 10, 20}, {T::TriggerExit, 11, 20}}));
    (void)t0;
    (void)t1;
}

// A crowd of small kinematic bodies on a lattice 0.7 m apart around one trigger box, whose faces
// lie halfway between lattice rows: exactly the bodies whose centres are inside the box touch it,
// wherever the box stands and however big it is.
TEST(PhysicsCrowds, ATriggerMeetsExactlyTheCrowdInsideIt) {
    struct Case {
        const char* name;
        glm::vec3 centre; // a lattice point
        // The half step puts each face between two rows. With 1.5 the face is at 1.05: the body at
        // 0.7 reaches out to 0.95 and is inside, and the next one, at 1.4, reaches in only to 1.15
        // and stays clear.
        glm::vec3 half;   // in lattice steps, plus one half
    };
    constexpr float STEP = 0.7f;
    // The cases vary the place and the size of the box, while the crowd always surrounds its
    // centre. The first box holds 3 by 3 bodies, the second 5 by 1, the third 81 by 3 and the last
    // 1 by 7.
    const Case cases[] = {
        {"small, at the origin", {0, 0, 0}, {1.5f, 0.5f, 1.5f}},
        {"across negative cells", {-7 * STEP, 0, -3 * STEP}, {2.5f, 0.5f, 0.5f}},
        {"longer than the grid keeps", {0, 0, 0}, {40.5f, 0.5f, 1.5f}},
        {"far from the origin", {1500 * STEP, 0, -900 * STEP}, {0.5f, 0.5f, 3.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        w.Box(c.centre, c.half * STEP, 1, true);
        std::vector<uint64_t> inside;
        uint64_t user = 100;
        // This makes 91 by 13 bodies, so even the longest box, with rows -40 to 40 inside, has
        // bodies beyond both ends.
        for (int x = -45; x <= 45; ++x)
            for (int z = -6; z <= 6; ++z, ++user) {
                w.KinematicSphere(c.centre + glm::vec3(x, 0, z) * STEP, 0.25f, user);
                // The expected list is worked out from lattice steps alone, independent of the
                // world's own arithmetic. It fills up in creation order, which is also the order
                // the events must have.
                if (std::abs(x) <= c.half.x && std::abs(z) <= c.half.z) inside.push_back(user);
            }
        std::vector<uint64_t> met;
        for (const Recorded& r : w.Step()) {
            EXPECT_EQ(r.type, T::TriggerEnter);
            EXPECT_EQ(r.self, 1u);
            met.push_back(r.other);
        }
        // Compares the order as well as the members, so a pair that is missing, doubled or out of
        // place fails.
        EXPECT_EQ(met, inside);
        EXPECT_TRUE(w.Step().empty()); // the crowd among itself makes no pairs
    }
}

// Bodies that become dynamic or are removed inside a crowd: the grid keeps no pair of a collider
// after it changed kind or left, and finds the new one's.
TEST(PhysicsCrowds, ChangesOfKindAndRemovalsInsideACrowdKeepPairsRight) {
    World w;
    w.Box({0, -0.5f, 0}, {30, 0.5f, 30}, 1); // ground, too big for the grid
    for (int i = 0; i < 40; ++i)
        w.KinematicSphere({-10.0f + 0.5f * static_cast<float>(i), 0.5f, 3}, 0.25f, 100 + i);
    ColliderId faller = w.KinematicSphere({0, 2, 0}, 0.5f, 2);
    // The kinematic crowd stands close together above a static ground, and none of that is
    // reported: neither kinematic against kinematic nor kinematic against static.
    EXPECT_TRUE(w.Step().empty());

    // The body keeps its id and its place and only changes kind. From here on its contact with the
    // static ground has to be found, which it was not while kinematic.
    w.world.SetKinematic(faller, false); // now it falls and lands among the crowd
    bool landed = false;
    // Ends at the first landing and gives it at most 120 steps, two seconds. The whole record is
    // compared, so only the faller's own report against the ground counts.
    for (int i = 0; i < 120 && !landed; ++i)
        for (const Recorded& r : w.Step())
            landed |= r == Recorded{T::ContactBegin, 2, 1};
    EXPECT_TRUE(landed);
    EXPECT_TRUE(w.world.IsGrounded(faller));

    // A trigger's runner removed and replaced (the new one takes the freed place) by one outside.
    ColliderId trigger = w.Box({20, 0.5f, 0}, {1, 1, 1}, 3, true);
    ColliderId runner = w.KinematicSphere({20, 0.5f, 0}, 0.25f, 4);
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 3, 4}}));
    w.world.DestroyCollider(runner);
    // Created before the next step, so stale pairs kept by slot would wrongly belong to this
    // collider. Its edge at 23.75 is clear of the trigger, which ends at 21.
    ColliderId other = w.KinematicSphere({24, 0.5f, 0}, 0.25f, 5);
    // The removed runner gives no exit, and its replacement inherits nothing.
    EXPECT_TRUE(w.Step().empty());
    w.Move(other, {20, 0.5f, 0});
    // The event must carry the new user value 5, not the 4 of the collider that had the slot
    // before.
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 3, 5}}));
    (void)trigger;
}

TEST(PhysicsLayers, MatrixKeepsIgnoredPairsApartAndLayerChangesApplyToLaterSteps) {
    constexpr int ENEMY = 6, DEAD = 12, TRAP = 8;
    World w;
    CollisionMatrix m;
    m.SetCollides(DEAD, TRAP, false);
    w.world.SetCollisionMatrix(m);
    w.Box({0, 0, 0}, {1, 1, 1}, 1, true, TRAP);
    ColliderId dead = w.KinematicSphere({0, 0, 0}, 0.25f, 2, DEAD);
    // The two overlap fully, but the matrix ignores the pair, so no enter is given.
    EXPECT_TRUE(w.Step().empty());

    w.world.SetLayer(dead, ENEMY);
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerEnter, 1, 2}}));
    w.world.SetLayer(dead, DEAD);
    // The overlap in space is unchanged; the pair ends because the layers no longer meet, and that
    // does report an exit.
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerExit, 1, 2}}));
    EXPECT_TRUE(w.Step().empty());

    // A matrix change reaches pairs that already exist.
    w.world.SetLayer(dead, ENEMY);
    // Brings the pair back to life, so that the matrix change below has an existing pair to end.
    w.Step();
    m.SetCollides(ENEMY, TRAP, false);
    w.world.SetCollisionMatrix(m);
    EXPECT_EQ(w.Step(), (std::vector<Recorded>{{T::TriggerExit, 1, 2}}));
}

TEST(PhysicsContacts, FallingBodyLandsReportsBothSidesAndIsGrounded) {
    World w;
    w.Box({0, -0.5f, 0}, {5, 0.5f, 5}, 1);
    ColliderId ball = w.DynamicSphere({0, 1, 0}, 0.5f, 2);
    std::vector<Recorded> begin;
    int landedAt = -1;
    // Stops at the first step that has events, which for a ball falling half a metre onto the
    // ground has to be the landing.
    for (int i = 0; i < 120 && landedAt < 0; ++i)
        if (!w.Step().empty()) {
            // Copied here because the steps below overwrite events.
            begin = w.events;
            landedAt = i;
        }
    ASSERT_GE(landedAt, 0);
    // A contact is told to both sides, one event each, in the order the colliders were created.
    EXPECT_EQ(begin, (std::vector<Recorded>{{T::ContactBegin, 1, 2}, {T::ContactBegin, 2, 1}}));
    // Half a second for the ball to settle before its height is measured; its centre should then
    // be one radius above the ground at y = 0.
    for (int i = 0; i < 30; ++i)
        w.Step();
    EXPECT_TRUE(w.world.IsGrounded(ball));
    EXPECT_NEAR(w.world.Position(ball).y, 0.5f, 0.02f);

    w.Move(ball, {0, 3, 0});
    w.Step();
    // Lifting the ball by hand ends the contact like any separation, again with one event for each
    // side.
    EXPECT_EQ(w.events, (std::vector<Recorded>{{T::ContactEnd, 1, 2}, {T::ContactEnd, 2, 1}}));
    w.Step();
    EXPECT_FALSE(w.world.IsGrounded(ball));
}

// The shapes overlap deeply, but neither can be pushed, so no contact is reported. A trigger in
// place of the box would have given an enter.
TEST(PhysicsContacts, KinematicAgainstStaticSolidReportsNothing) {
    World w;
    w.Box({0, 0, 0}, {1, 1, 1}, 1);
    w.KinematicSphere({0.5f, 0, 0}, 0.5f, 2);
    EXPECT_TRUE(w.Step().empty());
}

TEST(PhysicsBodies, KinematicSwitchZeroesVelocities) {
    World w;
    ColliderId body = w.DynamicSphere({0, 10, 0}, 0.5f, 1);
    w.world.SetLinearVelocity(body, {3, 0, 0});
    w.world.SetAngularVelocity(body, {0, 2, 0});
    w.world.SetKinematic(body, true);
    EXPECT_EQ(w.world.LinearVelocity(body), glm::vec3(0));
    EXPECT_EQ(w.world.AngularVelocity(body), glm::vec3(0));
    // Read after the switch, as the reference for an exact comparison: a kinematic body must not
    // drift at all.
    const glm::vec3 held = w.world.Position(body);
    w.Step();
    EXPECT_EQ(w.world.Position(body), held); // no gravity on a kinematic body

    // Moved kinematically, it carries the velocity of the move; switching back drops it.
    w.Move(body, held + glm::vec3(1, 0, 0));
    w.Step();
    // Moving 1 m within a step of 1/60 s means about 60 m/s, so the bound of 1 only has to tell a
    // carried velocity from none.
    EXPECT_GT(w.world.LinearVelocity(body).x, 1.0f);
    w.world.SetKinematic(body, false);
    EXPECT_EQ(w.world.LinearVelocity(body), glm::vec3(0));
}

// A running stickman is kept out of the library's world; its velocity is worked out only where
// a dynamic body meets it, and must be the velocity of its move there: a kinematic sweeping into
// a resting body carries it along, one standing still beside it does not push it, and asked
// between steps it reports the move of the last step, or none.
TEST(PhysicsBodies, AMovingKinematicBodyPushesWhatItMeetsWithTheSpeedOfItsMove) {
    struct Case {
        const char* name;
        float speed; // m/s along +x
        bool pushes;
    };
    for (const Case c : {Case{"moving", 6.0f, true}, Case{"standing", 0.0f, false}}) {
        World w;
        w.world.SetGravity({0, 0, 0});
        ColliderId runner = w.KinematicSphere({-1.0f, 0, 0}, 0.5f, 1);
        ColliderId ball = w.DynamicSphere({0.05f, 0, 0}, 0.5f, 2);
        glm::vec3 at{-1.0f, 0, 0};
        for (int i = 0; i < 30; ++i) {
            at.x += c.speed * DT;
            w.Move(runner, at);
            w.Step();
        }
        EXPECT_NEAR(w.world.LinearVelocity(runner).x, c.speed, 1e-3f) << c.name;
        if (c.pushes)
            EXPECT_GT(w.world.LinearVelocity(ball).x, 0.5f * c.speed) << c.name;
        else
            EXPECT_LT(glm::length(w.world.LinearVelocity(ball)), 0.1f) << c.name;
        w.Step(); // not moved in this step
        EXPECT_EQ(w.world.LinearVelocity(runner), glm::vec3(0)) << c.name;
    }
}

TEST(PhysicsBodies, VelocityChangeIgnoresMassAndGravityCanBeOff) {
    World w;
    // The masses differ by a factor of 100, so a change divided by mass could not give the speeds
    // expected below.
    ColliderId light = w.DynamicSphere({0, 10, 0}, 0.5f, 1, 0.5f);
    ColliderId heavy = w.DynamicSphere({5, 10, 0}, 0.5f, 2, 50.0f);
    w.world.SetUseGravity(light, false);
    w.world.SetUseGravity(heavy, false);
    w.world.AddVelocityChange(light, {0, 0, 2});
    w.world.AddVelocityChange(heavy, {0, 0, 2});
    // Changes made before the same step add up: 2 + 1 = 3.
    w.world.AddVelocityChange(heavy, {0, 0, 1});
    w.Step();
    EXPECT_FLOAT_EQ(w.world.LinearVelocity(light).z, 2.0f);
    EXPECT_FLOAT_EQ(w.world.LinearVelocity(heavy).z, 3.0f);
    EXPECT_FLOAT_EQ(w.world.Position(light).y, 10.0f);
    w.world.SetUseGravity(light, true);
    w.Step();
    EXPECT_LT(w.world.LinearVelocity(light).y, 0.0f);
}

TEST(PhysicsBodies, TorqueActsForOneStepAndSpinIsCapped) {
    World w;
    ColliderId body = w.DynamicSphere({0, 10, 0}, 0.5f, 1, 1.0f);
    w.world.SetUseGravity(body, false);
    // Without damping the spin must stay as it is, so the second reading can show that the torque
    // has not acted again.
    w.world.SetDamping(body, 0, 0);
    // Solid sphere: I = 2/5 m r^2 = 0.1, so a torque of 0.6 for 1/60 s gives 0.1 rad/s.
    w.world.AddTorque(body, {0, 0.6f, 0});
    w.Step();
    EXPECT_NEAR(w.world.AngularVelocity(body).y, 0.1f, 1e-4f);
    w.Step();
    EXPECT_NEAR(w.world.AngularVelocity(body).y, 0.1f, 1e-4f); // not applied again

    w.world.SetMaxAngularVelocity(body, 30.0f);
    w.world.AddTorque(body, {0, 1000, 1000});
    w.Step();
    // The torque's length is about 1414, which on I = 0.1 for 1/60 s would give some 236 rad/s.
    // The cap holds the length of the whole vector and not each axis, where two axes at 30 would
    // make 42.
    EXPECT_NEAR(glm::length(w.world.AngularVelocity(body)), 30.0f, 1e-3f);
}

TEST(PhysicsBodies, CommandsOnBodilessOrStaleIdsAreIgnored) {
    World w;
    ColliderId wall = w.Box({0, 0, 0}, {1, 1, 1}, 1);
    // Without a body there is nothing to push, so the call has no effect and the velocity reads as
    // zero.
    w.world.AddVelocityChange(wall, {1, 0, 0});
    EXPECT_EQ(w.world.LinearVelocity(wall), glm::vec3(0));
    w.world.DestroyCollider(wall);
    EXPECT_FALSE(w.world.IsValid(wall));
    ColliderId reused = w.Box({0, 0, 0}, {1, 1, 1}, 2);
    // The slot is used again, so the index alone cannot tell the two handles apart; the check
    // below needs whatever else the handle carries.
    EXPECT_EQ(reused.index, wall.index);
    EXPECT_FALSE(w.world.IsValid(wall)); // the old handle does not come back with the slot
    // The stale handle has the same index as the new collider, so a write that went by index alone
    // would change the wrong one.
    w.world.SetLayer(wall, 5);
    EXPECT_EQ(w.world.Layer(reused), 0);
}

// Overflowed transforms (a scale multiplied down a deep hierarchy) would corrupt the broadphase:
// the collider keeps its last pose and scale, and the world goes on answering queries.
TEST(PhysicsBodies, NonFinitePosesAndScalesAreIgnored) {
    World w;
    ColliderId box = w.Box({0, 0, 5}, {1, 1, 1}, 1);
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    w.world.SetPose(box, {nan, 0, 0}, glm::quat(1, 0, 0, 0));
    // The position is finite and only the rotation is bad. The box must still stay at z = 5, so a
    // pose is refused as a whole and not in part.
    w.world.SetPose(box, {0, 0, 0}, glm::quat(nan, 0, 0, 0));
    w.world.Teleport(box, {inf, 0, 0}, glm::quat(1, 0, 0, 0));
    w.world.SetScale(box, {inf, 1, 1});
    // One bad axis is enough to refuse the scale.
    w.world.SetScale(box, {1, nan, 1});
    w.Step();
    EXPECT_EQ(w.world.Position(box), glm::vec3(0, 0, 5));
    EXPECT_EQ(w.world.Scale(box), glm::vec3(1));
    auto hit = w.world.Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    // The ray reaches the front face of the untouched box at 5 - 1 = 4, so the broadphase still
    // works after the refused calls.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

TEST(PhysicsQueries, RaycastFindsTheNearestHitWithPointNormalAndDistance) {
    World w;
    w.Box({0, 0, 5}, {1, 1, 0.5f}, 1);
    w.Sphere({0, 0, 10}, 1, 2);
    // The direction has length 2. The expected distance is still 4.5, the box's front face at 5 -
    // 0.5, so it is measured in world units and not in multiples of the direction.
    auto hit = w.world.Raycast({0, 0, 0}, {0, 0, 2}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->userValue, 1u);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    // The front face is at 4.5, beyond the maximum distance of 4.
    EXPECT_FALSE(w.world.Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));   // out of reach
    EXPECT_FALSE(w.world.Raycast({0, 0, 0}, {0, 0, 0}, 100.0f)); // no direction
}

TEST(PhysicsQueries, FiltersByMaskTriggerFlagAndEnabledState) {
    World w;
    ColliderId trigger = w.Box({0, 0, 3}, {1, 1, 0.1f}, 1, true, 8);
    ColliderId off = w.Box({0, 0, 4}, {1, 1, 0.1f}, 2, false, 0);
    w.Box({0, 0, 5}, {1, 1, 0.1f}, 3, false, 11);
    w.world.SetEnabled(off, false);

    struct Case {
        uint32_t mask;
        bool triggers;
        // Works as a mark for no hit because the colliders here have user values from 1 up.
        uint64_t expected; // 0: no hit
    };
    const Case cases[] = {
        {0xFFFFFFFFu, true, 1}, {0xFFFFFFFFu, false, 3},
        {1u << 11, true, 3},    {1u << 0, true, 0}, // the only layer-0 collider is disabled
        {0u, true, 0},
    };
    for (const Case& c : cases) {
        auto hit = w.world.Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask, c.triggers);
        EXPECT_EQ(hit ? hit->userValue : 0u, c.expected) << "mask " << c.mask << " triggers " << c.triggers;
        PhysicsHit buffer[4];
        // The sphere spans z = 2.8 to 5.2 and so touches all three boxes. The first entry is the
        // lowest id that passes the filters, and as the boxes were created front to back it is the
        // one the ray finds too.
        const int n = w.world.OverlapSphere({0, 0, 4}, 1.2f, c.mask, buffer, c.triggers);
        EXPECT_EQ(n > 0 ? buffer[0].userValue : 0u, c.expected) << "overlap, mask " << c.mask;
    }
    (void)trigger;
}

TEST(PhysicsQueries, SeePosesAsJustSetWithoutAStep) {
    World w;
    ColliderId box = w.Box({0, 0, 5}, {0.5f, 0.5f, 0.5f}, 1);
    // Lets the world settle on the old pose first, so the queries below would fail if they relied
    // on what the last step left.
    w.Step();
    w.Move(box, {10, 0, 5});
    EXPECT_FALSE(w.world.Raycast({0, 0, 0}, {0, 0, 1}, 100));
    auto hit = w.world.Raycast({10, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
    PhysicsHit buffer[2];
    EXPECT_EQ(w.world.OverlapSphere({10, 0, 5}, 0.1f, 0xFFFFFFFFu, buffer), 1);
    // The old place has to be empty as well; a collider found in both would mean that its former
    // bounds were kept.
    EXPECT_EQ(w.world.OverlapSphere({0, 0, 5}, 0.1f, 0xFFFFFFFFu, buffer), 0);

    // A scale set now is seen now too.
    w.world.SetScale(box, {1, 1, 4});
    hit = w.world.Raycast({10, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    // A scale of 4 turns the half depth of 0.5 into 2, so the front face moves from z = 4.5 to 3.
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST(PhysicsQueries, ABarTurnedBackAndForthIsWhereItsLastRotationPutsIt) {
    // A bar along x; turned a quarter about y it lies along z. A ray down z at x = 2 meets it only
    // while it lies along x. Each move keeps or changes the rotation of the one before it.
    World w;
    ColliderId bar = w.Box({0, 0, 0}, {3, 0.2f, 0.2f}, 1);
    const glm::quat along{1, 0, 0, 0};
    const glm::quat across = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    struct Move {
        glm::quat rotation;
        bool teleport;
        bool hit;
    };
    const Move moves[] = {{across, false, false}, {across, false, false}, {along, false, true},
                          {along, true, true},    {across, true, false},  {across, false, false},
                          {along, false, true}};
    for (size_t i = 0; i < std::size(moves); ++i) {
        const glm::vec3 at{0.0f, 0.0f, 0.01f * static_cast<float>(i)};
        if (moves[i].teleport)
            w.world.Teleport(bar, at, moves[i].rotation);
        else
            w.world.SetPose(bar, at, moves[i].rotation);
        EXPECT_EQ(w.world.Raycast({2, 0, -10}, {0, 0, 1}, 100).has_value(), moves[i].hit) << "move " << i;
        EXPECT_NEAR(std::abs(glm::dot(w.world.Rotation(bar), moves[i].rotation)), 1.0f, 1e-5f)
            << "move " << i;
    }
}

TEST(PhysicsQueries, OverlapSphereListsCollidersInIdOrderTruncatedToTheBuffer) {
    World w;
    // Ids 0..5, placed so that distance order and id order differ.
    const float xs[] = {2.5f, 0.5f, 1.5f, -0.5f, 9.0f, -2.5f};
    for (int i = 0; i < 6; ++i)
        w.Sphere({xs[i], 0, 0}, 0.4f, static_cast<uint64_t>(100 + i));
    PhysicsHit big[8];
    const int all = w.world.OverlapSphere({0, 0, 0}, 3.0f, 0xFFFFFFFFu, big);
    // The query reaches 3 + 0.4 = 3.4 from the origin, so only the sphere at 9, user value 104, is
    // left out.
    ASSERT_EQ(all, 5);
    const uint64_t expected[] = {100, 101, 102, 103, 105};
    for (int i = 0; i < all; ++i)
        EXPECT_EQ(big[i].userValue, expected[i]);

    PhysicsHit small[3];
    // A short buffer keeps the lowest ids and not the nearest: 100 at x = 2.5 is in, while 103 at
    // x = -0.5 is cut.
    ASSERT_EQ(w.world.OverlapSphere({0, 0, 0}, 3.0f, 0xFFFFFFFFu, small), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(small[i].userValue, expected[i]);
    // An empty buffer is allowed and gives 0, although five colliders overlap.
    EXPECT_EQ(w.world.OverlapSphere({0, 0, 0}, 3.0f, 0xFFFFFFFFu, std::span<PhysicsHit>()), 0);
}

TEST(PhysicsQueries, MeshCollidersAreHitFromBothSidesAndBadMeshesAreRefused) {
    World w;
    ColliderDesc d;
    // Four corners and two triangles make a flat square from -5 to 5 in x and z.
    d.shape = ShapeDesc::Mesh({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    d.userValue = 7;
    d.scale = {2, 1, 2};
    ColliderId ground = w.world.CreateCollider(d);
    ASSERT_TRUE(ground.IsSet());
    for (float y : {3.0f, -3.0f}) {
        // x = 8 is outside the unscaled square and inside the one stretched to 10, so a hit also
        // shows that the scale was applied. The direction points at the plane from whichever side
        // y is on.
        auto hit = w.world.Raycast({8, y, 0}, {0, -y, 0}, 10);
        ASSERT_TRUE(hit) << y;
        EXPECT_EQ(hit->userValue, 7u);
        EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
        EXPECT_NEAR(hit->normal.y, y > 0 ? 1.0f : -1.0f, 1e-3f); // faces the ray
    }
    PhysicsHit buffer[1];
    // The surface has no thickness; the sphere's centre is 0.3 above it, within the radius of 0.5.
    EXPECT_EQ(w.world.OverlapSphere({0, 0.3f, 0}, 0.5f, 0xFFFFFFFFu, buffer), 1);

    // Index 2 points past the two vertices, so the mesh is refused. The one after it is refused
    // for having no triangles.
    d.shape = ShapeDesc::Mesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_FALSE(w.world.CreateCollider(d).IsSet());
    d.shape = ShapeDesc::Mesh({{0, 0, 0}}, {});
    EXPECT_FALSE(w.world.CreateCollider(d).IsSet());
    // A refused shape gives an unset id and leaves no collider behind; only the ground counts.
    EXPECT_EQ(w.world.ColliderCount(), 1u);
}

// A scenario with falling, thrown and kinematic bodies, triggers and queries; its bytes must be
// the same every time.
std::vector<unsigned char> RunScenario() {
    World w;
    std::vector<unsigned char> bytes;
    // Appends raw bytes, so two runs must agree to the last bit, with no tolerance for floats.
    auto put = [&bytes](const void* p, size_t n) {
        const auto* c = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), c, c + n);
    };
    w.Box({0, -0.5f, 0}, {20, 0.5f, 20}, 1);
    w.Box({0, 1, 4}, {3, 1, 0.5f}, 2, true);
    std::vector<ColliderId> bodies;
    for (int i = 0; i < 40; ++i) {
        const float f = static_cast<float>(i);
        ColliderDesc d;
        d.shape = i % 2 ? ShapeDesc::Capsule(0.3f, 1.8f) : ShapeDesc::Box({0.3f, 0.3f, 0.3f});
        d.position = {-4.0f + 0.2f * f, 1.0f + 0.7f * f, 0.1f * f};
        d.rotation = glm::angleAxis(0.3f * f, glm::normalize(glm::vec3(1, 2, 3)));
        d.userValue = 100 + static_cast<uint64_t>(i);
        ColliderId id = w.world.CreateCollider(d);
        BodyDesc b;
        // Bodies 0, 5, 10 and so on are kinematic, eight of the 40.
        b.kinematic = i % 5 == 0;
        b.maxAngularVelocity = 30;
        w.world.AttachBody(id, b);
        w.world.AddVelocityChange(id, {0.1f * f, 0, 2.5f});
        w.world.AddTorque(id, {30 * std::sin(f), 30 * std::cos(f), 3});
        bodies.push_back(id);
    }
    for (int step = 0; step < 240; ++step) {
        // The same stride of 5 as above, so only the kinematic bodies are moved by hand.
        for (size_t i = 0; i < bodies.size(); i += 5)
            w.Move(bodies[i],
                   {std::sin(0.05f * static_cast<float>(step)) * 3, 0.5f, static_cast<float>(i) * 0.1f});
        w.Step();
        for (const PhysicsEvent& e : w.world.Events()) {
            // The members are written one at a time, because padding between them has no defined
            // value and could differ from run to run.
            put(&e.type, sizeof e.type);
            put(&e.selfValue, sizeof e.selfValue);
            put(&e.otherValue, sizeof e.otherValue);
        }
        PhysicsHit hits[8];
        // At most eight hits are kept. Their order and the choice of which are cut go into the
        // bytes too.
        const int n = w.world.OverlapSphere({0, 0.5f, 0}, 2.0f, 0xFFFFFFFFu, hits);
        for (int i = 0; i < n; ++i)
            put(&hits[i].userValue, sizeof(uint64_t));
    }
    // The final poses and velocities catch small drifts that never changed an event or a hit.
    for (ColliderId id : bodies) {
        const glm::vec3 p = w.world.Position(id);
        const glm::quat q = w.world.Rotation(id);
        const glm::vec3 v = w.world.LinearVelocity(id);
        put(&p, sizeof p);
        put(&q, sizeof q);
        put(&v, sizeof v);
    }
    return bytes;
}

TEST(PhysicsDeterminism, SameCallsGiveIdenticalBytes) {
    const std::vector<unsigned char> first = RunScenario();
    // Different heap addresses the second time: nothing may depend on where things live.
    std::vector<std::unique_ptr<char[]>> shift;
    // Blocks of 16 to 304 bytes stay allocated through the second run, so its own allocations land
    // elsewhere. An order that came from comparing pointers could then show up as different bytes.
    for (size_t i = 0; i < 64; ++i)
        shift.push_back(std::make_unique<char[]>(16 + 48 * (i % 7)));
    const std::vector<unsigned char> second = RunScenario();
    // Has to hold before the comparison, which reads first.size() bytes from both.
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size()), 0);
}

} // namespace
} // namespace tl
