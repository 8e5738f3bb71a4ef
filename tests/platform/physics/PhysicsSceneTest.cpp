// The physics components in real frames: fixture scenes under tests/fixtures/physics loaded
// through the scene loader, driven by Engine::Frame.

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/NavigationGeometry.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include <string>
#include <vector>

namespace tl {
namespace {

// Writes down every physics callback its object gets; optionally switches an object off when
// something enters.
struct Recorder : Component {
    // Grows in callback order until Take empties it, so a test can check the order of callbacks as
    // well as their number.
    std::vector<std::string> log;
    // Set from scene data through Reflect; while it refers to nothing, OnTriggerEnter only logs.
    Ref<SceneObject> _switchOffOnEnter;

    void OnTriggerEnter(Collider& other) override {
        log.push_back("enter " + other.Object().Name());
        // This runs while the step's events are still being handed out, so a collider later in the
        // same hand-out can find the object already inactive.
        if (SceneObject* o = _switchOffOnEnter.Get()) o->SetActive(false);
    }
    void OnTriggerExit(Collider& other) override { log.push_back("exit " + other.Object().Name()); }
    void OnContactEnter(Collider& other) override { log.push_back("touch " + other.Object().Name()); }
    void OnContactExit(Collider& other) override { log.push_back("part " + other.Object().Name()); }
    // The exchange returns the log and leaves an empty one behind, so the next Take holds only
    // what came after this call.
    std::vector<std::string> Take() { return std::exchange(log, {}); }

    static void Reflect(TypeBuilder<Recorder>& t) {
        t.Field("_switchOffOnEnter", &Recorder::_switchOffOnEnter);
    }
};

using Log_ = std::vector<std::string>;

struct PhysicsScene : ::testing::Test {
    test::TestEngine t;

    // Types are registered and the settings read before the scene is loaded, because the scene's
    // data names those components, Recorder among them. A failed ASSERT returns from Load alone,
    // not from the test that called it.
    void Load(const char* file) {
        RegisterPhysicsTypes();
        TypeRegistry::Global().Add<Recorder>("Recorder");
        ASSERT_FALSE(LoadPhysicsSettings(t.engine, "physics/physics.json"));
        auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene(file);
        ASSERT_FALSE(error) << error->Message();
    }
    // The lookup's result is dereferenced unchecked, so the path must name an object of the loaded
    // fixture scene.
    SceneObject& Obj(const char* path) { return *t.scene().FindObject(path); }
    // The object must also carry a Recorder. The reference is to the live component, so Take
    // through it empties the real log.
    Recorder& Rec(const char* path) { return *Obj(path).Get<Recorder>(); }
    void Place(const char* path, glm::vec3 p) { Obj(path).GetTransform().SetPosition(p); }
    PhysicsSystem& Physics() { return PhysicsSystem::Of(t.scene()); }
};

TEST_F(PhysicsScene, RunnerThroughGateEntersOnceAndLeavesOnce) {
    Load("physics/triggers.scene.json");
    std::vector<std::pair<int, std::string>> seen;
    for (int frame = 0; frame < 100; ++frame) {
        // The odd 0.05 keeps the samples off the gate's limits. Frame 37 gives x = -1.35, still
        // outside, and frame 38 gives -1.25, inside; frame 63 gives 1.25 and frame 64 gives 1.35,
        // outside again.
        const float x = -5.05f + 0.1f * static_cast<float>(frame);
        Place("Runner", {x, 0, 0});
        Place("Ghost", {x, 0, 0}); // dead: the matrix keeps it out
        t.Frames(1);
        // The log is drained after each frame, so each entry can be paired with the frame that
        // caused it.
        for (auto& s : Rec("Gate").Take())
            seen.push_back({frame, s});
    }
    // The capsule (radius 0.3) meets the 2-wide gate when x passes -1.3 and leaves past 1.3.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(38, std::string("enter Runner")));
    EXPECT_EQ(seen[1], std::make_pair(64, std::string("exit Runner")));
    EXPECT_TRUE(Rec("Runner").log.empty()); // the runner is not a trigger: it hears nothing
}

// Three ways of ending the same standing overlap have to behave alike: silence when switched off,
// one fresh enter when switched back on.
TEST_F(PhysicsScene, SwitchingTheGateBackOnOverTheRunnerEntersAgain) {
    Load("physics/triggers.scene.json");
    Place("Runner", {0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Rec("Gate").Take(), Log_{"enter Runner"});

    struct Case {
        const char* what;
        std::function<void(bool)> set;
    };
    const Case cases[] = {
        {"object", [&](bool on) { Obj("Gate").SetActive(on); }},
        {"component", [&](bool on) { Obj("Gate").Get<BoxCollider>()->SetEnabled(on); }},
        {"runner object", [&](bool on) { Obj("Runner").SetActive(on); }},
    };
    for (const Case& c : cases) {
        // Two frames are run while off, so an exit that came a step late would be caught too.
        c.set(false);
        t.Frames(2);
        EXPECT_TRUE(Rec("Gate").Take().empty()) << c.what; // no exit for a switched-off collider
        c.set(true);
        t.Frames(1);
        EXPECT_EQ(Rec("Gate").Take(), Log_{"enter Runner"}) << c.what;
        // The overlap still stands here, so this extra frame shows that enter is reported once and
        // not again on each step.
        t.Frames(1);
        EXPECT_TRUE(Rec("Gate").Take().empty()) << c.what;
    }
}

// Overlap is judged where the colliders stand at a step, not along the path between two steps. At
// x = 5 and x = -5 the runner is well clear of the gate, which it meets only within 1.3 of the
// centre, so the jump leaves no trace.
TEST_F(PhysicsScene, TeleportAcrossTheGateGivesNothing) {
    Load("physics/triggers.scene.json");
    t.Frames(1);
    Place("Runner", {5, 0, 0});
    t.Frames(1);
    Place("Runner", {-5, 0, 0});
    t.Frames(1);
    EXPECT_TRUE(Rec("Gate").log.empty());
}

TEST_F(PhysicsScene, LayerChangeReachesTheNextStep) {
    Load("physics/triggers.scene.json");
    // The runner stands in the middle of the gate, but the loaded matrix keeps layer 12 away from
    // the gate's layer, so no pair forms until it is put on layer 6.
    Obj("Runner").SetLayer(12);
    Place("Runner", {0, 0, 0});
    t.Frames(2);
    EXPECT_TRUE(Rec("Gate").Take().empty());
    Obj("Runner").SetLayer(6);
    t.Frames(1);
    EXPECT_EQ(Rec("Gate").Take(), Log_{"enter Runner"});
    // Unlike switching a collider off, which ends its pairs silently, moving it to an ignored
    // layer reports an exit.
    Obj("Runner").SetLayer(12); // dies inside the gate
    t.Frames(1);
    EXPECT_EQ(Rec("Gate").Take(), Log_{"exit Runner"});
}

// Both gates gain the runner in one step. GateA's recorder gets its callback first and switches
// the runner off, so GateB's callback has to be dropped, although the step found that overlap too.
TEST_F(PhysicsScene, ColliderSwitchedOffEarlierInTheHandOutIsSkipped) {
    Load("physics/dispatch.scene.json");
    Place("Runner", {0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Rec("GateA").Take(), Log_{"enter Runner"});
    EXPECT_TRUE(Rec("GateB").Take().empty()); // same step, but the runner was off by then
    EXPECT_FALSE(Obj("Runner").ActiveSelf());

    // Back on inside both gates: both see it enter, A first (it switches the runner off again,
    // which B then skips).
    Obj("GateA").Get<Recorder>()->_switchOffOnEnter = nullptr;
    // With GateA's reference cleared nothing switches the runner off during the hand-out, so
    // GateB's enter from the same step gets through as well.
    Obj("Runner").SetActive(true);
    t.Frames(1);
    EXPECT_EQ(Rec("GateA").Take(), Log_{"enter Runner"});
    EXPECT_EQ(Rec("GateB").Take(), Log_{"enter Runner"});
}

TEST_F(PhysicsScene, TimeScaleZeroRunsNoStepButQueriesSeeTheMove) {
    Load("physics/triggers.scene.json");
    t.engine.Time().SetTimeScale(0.0f);
    // Taken after loading, as a baseline: the test needs the count to stand still, whatever it was
    // before.
    const uint64_t steps = Physics().World().StepCount();
    Place("Runner", {0, 0, 0});
    t.Frames(10);
    EXPECT_EQ(Physics().World().StepCount(), steps);
    EXPECT_TRUE(Rec("Gate").log.empty());
    // No step has run since the move, so a hit shows that queries pick up transforms by
    // themselves. The ray starts at z = -5 and meets the capsule's side at z = -0.3, hence 4.7.
    auto hit = Physics().Raycast({0, 0.9f, -5}, {0, 0, 1}, 20, LayerMask::Of(6));
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->collider->Object(), &Obj("Runner"));
    EXPECT_NEAR(hit->distance, 4.7f, 1e-3f);

    t.engine.Time().SetTimeScale(1.0f);
    // The first step after the pause finds an overlap that arose while time stood still, and
    // reports it as a normal enter.
    t.Frames(1);
    EXPECT_EQ(Rec("Gate").Take(), Log_{"enter Runner"});
}

TEST_F(PhysicsScene, QueriesFollowMasksTriggerFlagAndAFixedOrder) {
    Load("physics/queries.scene.json");
    PhysicsSystem& physics = Physics();
    struct Case {
        LayerMask mask;
        bool triggers;
        // The name of the nearest collider that passes both the mask and the trigger flag. Without
        // triggers the ray goes on through "Trigger" to "Near".
        const char* first; // nullptr: nothing
    };
    const Case cases[] = {
        {LayerMask::All(), true, "Trigger"},
        {LayerMask::All(), false, "Near"},
        {LayerMask::Of(11), true, "Mid"},
        {LayerMask::Of(12), true, nullptr},
    };
    for (const Case& c : cases) {
        auto hit = physics.Raycast({0, 0, -1}, {0, 0, 1}, 50, c.mask, c.triggers);
        // A miss and a null expectation are both turned into "-", so one comparison covers hits
        // and misses.
        EXPECT_EQ(hit ? hit->collider->Object().Name() : std::string("-"), c.first ? c.first : "-")
            << c.mask.bits;
    }

    // Everything but the switched-off sphere, in the order the colliders came, cut to the buffer.
    Collider* all[8] = {};
    // The sphere spans z = -0.5 to 7.5. The result follows the colliders' order and not distance,
    // which is why "Far" comes before "Near".
    const int n = physics.OverlapSphere({0, 0, 3.5f}, 4.0f, LayerMask::All(), all);
    ASSERT_EQ(n, 4);
    const char* order[] = {"Far", "Trigger", "Near", "Mid"};
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(all[i]->Object().Name(), order[i]);
    Collider* two[2] = {};
    // The return value is the number written, not the number found: 2 here, although four
    // colliders overlap.
    ASSERT_EQ(physics.OverlapSphere({0, 0, 3.5f}, 4.0f, LayerMask::All(), two), 2);
    EXPECT_EQ(two[0], all[0]);
    EXPECT_EQ(two[1], all[1]);
    EXPECT_EQ(physics.OverlapSphere({0, 0, 3.5f}, 4.0f, LayerMask::Of(6), two, false), 2); // Far, Near

    // A collider switched on and moved just now is seen at once.
    Obj("Off").SetActive(true);
    // The ray starts at z = -1, 1.5 from the new centre, so a distance of 1.0 puts the near
    // surface at z = 0. No frame runs between the move and the query.
    Obj("Off").GetTransform().SetPosition({0, 0, 0.5f});
    auto hit = physics.Raycast({0, 0, -1}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->Object().Name(), "Off");
    EXPECT_NEAR(hit->distance, 1.0f, 1e-3f);
}

TEST_F(PhysicsScene, ThrownStickmanLandsWithItsSpinCapped) {
    Load("physics/throw.scene.json");
    t.Frames(2);
    EXPECT_TRUE(Rec("Ground").log.empty()); // kinematic on the ground: no contact
    PhysicsBody& body = *Obj("Stickman").Get<PhysicsBody>();
    // The body has to be dynamic before it is thrown: the switch from kinematic leaves the
    // velocity at zero.
    body.SetKinematic(false);
    body.AddVelocityChange({0, 4, 2.5f});
    body.AddTorque({300, -200, 300});

    float maxSpin = 0;
    float peak = 0;
    bool landed = false;
    for (int frame = 0; frame < 240; ++frame) {
        t.Frames(1);
        maxSpin = std::max(maxSpin, glm::length(body.AngularVelocity()));
        peak = std::max(peak, Obj("Stickman").GetTransform().Position().y);
        // The body starts out on the ground, so being grounded in the first frames proves nothing.
        // Only frames from 11 on count as a landing.
        if (frame > 10 && body.IsGrounded()) landed = true;
    }
    // The cap of 30 is the body's own maximum from the scene data; the small margin allows for
    // float rounding.
    EXPECT_LE(maxSpin, 30.0f + 1e-3f);
    EXPECT_GT(maxSpin, 29.0f); // the torque would spin it much faster
    EXPECT_GT(peak, 0.6f);
    EXPECT_TRUE(landed);
    const glm::vec3 rest = Obj("Stickman").GetTransform().Position();
    EXPECT_GT(rest.z, 1.0f); // the throw carried it forward, and the transform followed
    // The capsule tumbles, so how it comes to rest is not fixed, and the height of its origin is
    // held only to a loose range.
    EXPECT_LT(std::abs(rest.y), 1.0f);
    // The landing reached both objects.
    Log_ ground = Rec("Ground").Take();
    // Guards the front() below. Only the first entry is compared, since bouncing may add more
    // "part" and "touch" entries after it.
    ASSERT_FALSE(ground.empty());
    EXPECT_EQ(ground.front(), "touch Stickman");
    EXPECT_EQ(Rec("Stickman").Take().front(), "touch Ground");

    // Back to kinematic: it stays where its transform puts it.
    body.SetKinematic(true);
    // The velocity reads zero straight after the switch, before a frame has run.
    EXPECT_EQ(body.Velocity(), glm::vec3(0));
    Obj("Stickman").GetTransform().SetPosition({3, 2, 3});
    // Exact equality after five frames: neither gravity nor the earlier spin may write to the
    // transform of a kinematic body.
    t.Frames(5);
    EXPECT_EQ(Obj("Stickman").GetTransform().Position(), glm::vec3(3, 2, 3));
}

TEST_F(PhysicsScene, DynamicBodyPoseIncludesTheColliderCentre) {
    Load("physics/throw.scene.json");
    SceneObject& man = Obj("Stickman");
    // The object is placed while it is still kinematic, so the fall begins from the new height
    // once the next line makes it dynamic.
    man.GetTransform().SetPosition({0, 3, 0});
    man.Get<PhysicsBody>()->SetKinematic(false);
    t.Frames(120);
    // The capsule's centre is 0.9 above the object's origin, so the object rests at y = 0.
    EXPECT_NEAR(man.GetTransform().Position().y, 0.0f, 0.05f);
    auto hit = Physics().Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerMask::Of(6));
    ASSERT_TRUE(hit);
    // The capsule's top is its centre offset of 0.9 plus half its height of 1.8, so 1.8 above the
    // origin. An offset lost or applied twice would miss this by 0.9.
    EXPECT_NEAR(hit->point.y, man.GetTransform().Position().y + 1.8f, 0.06f);
}

TEST_F(PhysicsScene, FieldsComeFromTheDataFileAndNavigationGetsWorldGeometry) {
    Load("physics/throw.scene.json");
    const auto& capsule = *Obj("Stickman").Get<CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule.Radius(), 0.3f);
    EXPECT_FLOAT_EQ(capsule.Height(), 1.8f);
    EXPECT_EQ(capsule.Center(), glm::vec3(0, 0.9f, 0));
    const auto& body = *Obj("Stickman").Get<PhysicsBody>();
    EXPECT_FLOAT_EQ(body.Mass(), 2.0f);
    EXPECT_TRUE(body.IsKinematic());
    EXPECT_FLOAT_EQ(body.MaxAngularVelocity(), 30.0f);
    // The collider finds the body on its own object; nothing in the test links the two.
    EXPECT_EQ(capsule.AttachedBody(), &body);

    // As an obstacle the capsule is gathered as a box in obstacles and adds no triangles, so the
    // index count below is the ground's alone.
    Obj("Stickman").Get<CapsuleCollider>()->SetObstacle(true);
    NavigationGeometry nav;
    nav.Gather(t.scene());
    // A box has 6 faces of 2 triangles with 3 indices each: 6 * 2 * 3 = 36.
    ASSERT_EQ(nav.indices.size(), 36u); // the ground box
    ASSERT_EQ(nav.obstacles.size(), 1u);
    // The capsule's centre is 0.9 above its object's origin, which puts that origin at y = 0.01.
    // The half extent is half of the height 1.8.
    EXPECT_NEAR(nav.obstacles[0].center.y, 0.91f, 1e-4f);
    EXPECT_NEAR(nav.obstacles[0].halfExtents.y, 0.9f, 1e-4f);
    // Every face points away from the box centre; the top face is at y = 0.
    const glm::vec3 mid(0, -0.5f, 0);
    float top = -1e9f;
    for (size_t i = 0; i < nav.indices.size(); i += 3) {
        const glm::vec3 a = nav.vertices[nav.indices[i]], b = nav.vertices[nav.indices[i + 1]],
                        c = nav.vertices[nav.indices[i + 2]];
        // The cross product gives the normal that the winding implies. Its dot product with the
        // direction from the box centre to the triangle's centroid is positive only if the face
        // looks outwards. The message is the triangle's number.
        EXPECT_GT(glm::dot(glm::cross(b - a, c - a), (a + b + c) / 3.0f - mid), 0.0f) << i / 3;
        // Looking at one corner is enough, because both triangles of the top face lie wholly at
        // its height.
        top = std::max(top, a.y);
    }
    EXPECT_FLOAT_EQ(top, 0.0f);

    // Switched-off colliders are not part of it.
    Obj("Ground").SetActive(false);
    // The same object gathers again, so this also shows that Gather replaces the earlier result
    // instead of adding to it.
    nav.Gather(t.scene());
    EXPECT_TRUE(nav.indices.empty());
}

TEST_F(PhysicsScene, ShapeAndScaleChangesReachTheSimulation) {
    Load("physics/queries.scene.json");
    SceneObject& near = Obj("Near");
    near.Get<SphereCollider>()->SetRadius(1.0f);
    auto hit = Physics().Raycast({0, 0, -1}, {0, 0, 1}, 50, LayerMask::Of(6));
    ASSERT_TRUE(hit);
    // The ray starts at z = -1 and the sphere's centre is at z = 3, so a radius of 1 puts its near
    // surface at z = 2, 3 away.
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    near.GetTransform().SetLocalScale({2, 2, 2});
    hit = Physics().Raycast({0, 0, -1}, {0, 0, 1}, 50, LayerMask::Of(6));
    ASSERT_TRUE(hit);
    // The scale of 2 doubles the radius to 2 and brings the surface to z = 1, a distance of 2,
    // again without a frame in between.
    EXPECT_NEAR(hit->distance, 2.0f, 1e-3f);
    // The procedural unit box of "Mid", stretched by its transform.
    Obj("Mid").GetTransform().SetLocalScale({1, 1, 3});
    hit = Physics().Raycast({0, 0, -1}, {0, 0, 1}, 50, LayerMask::Of(11));
    ASSERT_TRUE(hit);
    // Stretched by 3, the unit box reaches 1.5 each way from its centre at z = 4.5, so the near
    // face is at z = 3, 4 from the ray's start.
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
}

// A collider that stays put on its own object while the parent above it turns and grows: the
// simulation follows every change above, on the moves of its own object too.
TEST_F(PhysicsScene, ACollidersPoseAndScaleFollowTheParentsAboveIt) {
    Load("physics/queries.scene.json");
    SceneObject& root = t.scene().CreateObject("Arm");
    SceneObject& elbow = t.scene().CreateObject("Elbow", &root);
    SceneObject& hand = t.scene().CreateObject("Hand", &elbow);
    hand.SetLayer(9);
    hand.GetTransform().SetLocalPosition({2, 0, 0});
    hand.Add<BoxCollider>().SetSize({2, 0.5f, 0.5f});
    PhysicsWorld& world = Physics().World();
    const ColliderId id = hand.Get<BoxCollider>()->Id();
    auto expectInStep = [&](const char* when) {
        t.Frames(1);
        const Transform& h = hand.GetTransform();
        EXPECT_EQ(world.Position(id), h.Position()) << when;
        EXPECT_LT(1.0f - std::abs(glm::dot(world.Rotation(id), h.Rotation())), 1e-6f) << when;
        EXPECT_EQ(world.Scale(id), h.LossyScale()) << when;
    };
    expectInStep("at first");
    const glm::quat quarter = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    for (int i = 0; i < 3; ++i) {
        root.GetTransform().SetLocalRotation(root.GetTransform().LocalRotation() * quarter);
        expectInStep("the root turned");
        hand.GetTransform().SetLocalPosition({2.0f + 0.1f * static_cast<float>(i), 0, 0});
        expectInStep("the hand moved");
    }
    elbow.GetTransform().SetLocalScale({1, 3, 1});
    hand.GetTransform().SetLocalPosition({1, 0, 0});
    expectInStep("the elbow grew");
    elbow.GetTransform().SetLocalRotation(quarter);
    expectInStep("the elbow turned");
}

} // namespace
} // namespace tl
