// The navigation components driven through real frames of the engine, on fixture scenes.

#include "platform/navigation/NavigationSystem.h"
#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/RegisterNavigationTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include "platform/navigation/NavTestTrack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tl {
namespace {

// Most tests here load a scene file into a fresh engine, give agents a destination, step whole
// frames and then read positions, velocities and crowd state back. TrackScene owns that engine, so
// nothing carries over between tests. Its constructor registers the component types before the
// load that has to create them, and announces the loaded scene last; the navmesh must exist from
// then on, before any frame runs. Agents are looked up by short name under Runners, while the
// obstacles used for distance checks come from the navtest boxes and not from the scene.
struct TrackScene {
    explicit TrackScene(const char* file = "navigation/track.scene.json") {
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene(file);
        EXPECT_FALSE(error) << error->Message();
        t.scene().NotifySceneLoaded();
    }
    SceneObject& Object(const char* path) {
        SceneObject* o = t.scene().FindObject(path);
        EXPECT_TRUE(o) << path;
        return *o;
    }
    NavAgent& Agent(const char* name) {
        return *Object((std::string("Runners/") + name).c_str()).Get<NavAgent>();
    }
    glm::vec3 Position(const char* name) { return Agent(name).GetTransform().Position(); }
    NavigationSystem& System() { return t.scene().System<NavigationSystem>(); }

    test::TestEngine t;
};

// Height is dropped, so a target given above the floor compares equal to the spot below it: (-5,
// 1, 40) and (-5, 0, 35) are 5 apart.
float Horizontal(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST(NavigationSystem, BuildsTheNavmeshWhenTheSceneHasLoaded) {
    TrackScene s;
    ASSERT_TRUE(s.System().Mesh()) << s.System().LastError();
    EXPECT_FALSE(s.System().Dirty());
    for (const char* name : {"A", "B", "C", "D", "E", "F"})
        EXPECT_TRUE(s.Agent(name).IsOnNavMesh()) << name;
    // Fields from the file reach the crowd.
    EXPECT_EQ(s.Agent("B").Speed(), 2.0f);
    // The speed and priority of B and the radius and turning flag of F are read from different
    // agents, so a value applied to the whole crowd would not pass.
    EXPECT_EQ(s.Agent("B").AvoidancePriority(), 10);
    EXPECT_EQ(s.Agent("F").Radius(), 0.4f);
    EXPECT_FALSE(s.Agent("F").UpdateRotation());
    const NavCrowd& crowd = *s.System().Crowd();
    EXPECT_EQ(crowd.AgentCount(), 6);

    // Only flagged colliders count: the wall is carved out, the plain crate is not.
    const NavMesh& mesh = *s.System().Mesh();
    // The nearest-point search always leans towards some piece of navmesh, so finding one is not
    // enough. The box is narrow sideways and tall in height, and the hit must lie within 1 mm of
    // the point asked for; a point that snaps to a nearby edge counts as not walkable.
    auto walkable = [&](const glm::vec3& p) {
        auto q = mesh.NearestPoint(p, {0.05f, 1.0f, 0.05f});
        return q && Horizontal(*q, p) < 1e-3f;
    };
    // These two points are the centres of WALL and POST brought down to floor level.
    EXPECT_FALSE(walkable({-3, 0, 30})) << "wall";
    EXPECT_FALSE(walkable({-4, 0, 15})) << "post";
    EXPECT_TRUE(walkable({-8, 0, 50})) << "crate";
}

// The track with a NavigationSettings object: a crowd of 2 that may grow to 4, for 6 agents.
TEST(NavigationSystem, TheScenesSettingsSizeTheCrowdAndAnAgentLeftOutIsAnError) {
    // Capturing has to start before the scene is made, because the messages about agents left out
    // are written while it loads.
    testing::internal::CaptureStderr();
    TrackScene s("navigation/small-crowd.scene.json");
    const std::string log = testing::internal::GetCapturedStderr();
    const NavCrowd& crowd = *s.System().Crowd();
    EXPECT_EQ(s.System().CrowdSettings().stepping, NavCrowdStepping::FixedRate);
    EXPECT_EQ(s.System().CrowdSettings().rate, 20.0f);
    EXPECT_EQ(s.System().CrowdSettings().agentsPerStep, 3);
    // Four is the limit the crowd may grow to, not the two it starts with, so this also shows that
    // it grew.
    EXPECT_EQ(crowd.Capacity(), 4);
    EXPECT_EQ(crowd.AgentCount(), 4);
    for (const char* name : {"A", "B", "C", "D"})
        EXPECT_TRUE(s.Agent(name).InCrowd()) << name;
    for (const char* name : {"E", "F"}) {
        EXPECT_FALSE(s.Agent(name).InCrowd()) << name;
        // The message must carry the full object path, which is what leads someone from the log to
        // the right object.
        EXPECT_NE(log.find(std::string("Runners/") + name + ": no room for its agent"), std::string::npos)
            << log;
    }
}

TEST(NavigationSystem, AgentsReachTheirDestinationsAroundObstacles) {
    TrackScene s;
    struct Case {
        const char* agent;
        glm::vec3 destination;
        // The tolerance is set per agent because D stops 1.5 m before its target on purpose; 1.6
        // allows for that and the others must come within 0.1.
        float tolerance;
    };
    const Case cases[] = {
        {"A", {-5, 0, 35}, 0.1f}, // behind the wall: through the gap
        {"B", {-4, 0, 18}, 0.1f}, // past the post
        {"C", {4, 0, 40}, 0.1f},  // round the turned block
        {"D", {0, 0, 12}, 1.6f},  // stops 1.5 m short
    };
    for (const Case& c : cases)
        ASSERT_TRUE(s.Agent(c.agent).SetDestination(c.destination)) << c.agent;

    // The smallest gap between these agents and the obstacles is tracked on each of the 1200
    // frames, 20 seconds in all. Checking only the end positions would miss an agent that clipped
    // a corner on its way.
    float closest = 1e9f;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        s.t.Frames(1);
        for (const Case& c : cases)
            for (const NavObstacleBox& box : {navtest::WALL, navtest::POST, navtest::BLOCK})
                closest = std::min(closest, navtest::FootprintDistance(box, s.Position(c.agent)));
    }
    for (const Case& c : cases) {
        NavAgent& agent = s.Agent(c.agent);
        EXPECT_TRUE(agent.ReachedDestination()) << c.agent;
        EXPECT_LT(Horizontal(s.Position(c.agent), c.destination), c.tolerance) << c.agent;
        // The top of the floor is at y = 0, so any offset here means the agent floats or sinks.
        EXPECT_NEAR(s.Position(c.agent).y, 0.0f, 1e-4f) << c.agent;
    }
    // The lower bound proves that D stopped early: its distance has to end between 1.3 and 1.6.
    EXPECT_GT(Horizontal(s.Position("D"), {0, 0, 12}), 1.3f);
    // FootprintDistance measures from the agent's centre and gives 0 inside a box, so a single
    // frame spent inside an obstacle would bring this down to 0.
    EXPECT_GT(closest, 0.2f) << "an agent cut into an obstacle";
}

TEST(NavigationSystem, AgentTurnsTowardsWhereItGoesAtItsAngularSpeed) {
    TrackScene s;
    NavAgent& a = s.Agent("A");                 // faces +Z, 120 degrees per second
    ASSERT_TRUE(a.SetDestination({-5, 0, 15})); // straight behind it
    // Three frames are too few to finish the half turn, so the speed limit shows: 120 degrees per
    // second for 3/60 s is at most 6 degrees.
    s.t.Frames(3);
    const glm::vec3 forward = a.GetTransform().Forward();
    // For a unit vector the z part is the cosine of its angle from +Z. The clamp matters because
    // rounding can push it just past 1, where acos gives NaN.
    const float turned = glm::degrees(std::acos(glm::clamp(forward.z, -1.0f, 1.0f)));
    EXPECT_GT(turned, 1.0f);
    EXPECT_LE(turned, 120.0f * 3.0f / 60.0f + 0.01f);

    // Two more seconds allow 240 degrees of turning, more than the 180 needed.
    s.t.Frames(120);
    const glm::vec3 v = a.Velocity();
    // This must hold before the next line normalizes v, since a zero velocity has no direction.
    ASSERT_GT(glm::length(v), 1.0f);
    // A dot product of 0.98 is an angle of about 11 degrees.
    EXPECT_GT(glm::dot(a.GetTransform().Forward(), glm::normalize(v)), 0.98f) << "faces its velocity";
    EXPECT_NEAR(a.GetTransform().Up().y, 1.0f, 1e-5f) << "stays upright";

    NavAgent& f = s.Agent("F"); // does not turn
    const glm::quat before = f.GetTransform().Rotation();
    ASSERT_TRUE(f.SetDestination({-6, 0, 40}));
    s.t.Frames(60);
    // The movement is checked as well, because an agent that never set off would keep its rotation
    // too.
    EXPECT_GT(Horizontal(s.Position("F"), {6, 0, 40}), 1.0f);
    EXPECT_EQ(f.GetTransform().Rotation(), before);
}

TEST(NavigationSystem, AnAgentHoldingItsHeadingKeepsFacingItWhenItsParentTurns) {
    TrackScene s;
    NavAgent& a = s.Agent("E");
    ASSERT_TRUE(a.SetDestination({7, 0, 28})); // straight ahead on open ground: its yaw stays
    s.t.Frames(30);
    const glm::vec3 heading = a.GetTransform().Forward();
    Transform& runners = a.GetTransform().Parent()->Object().GetTransform();
    // A child normally turns with its parent. If the agent did not write its own heading back, its
    // forward would swing by 90 degrees and the dot product below would fall to about 0.
    runners.SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    s.t.Frames(1);
    EXPECT_GT(glm::dot(a.GetTransform().Forward(), heading), 0.99f) << "turned with its parent";
    EXPECT_NEAR(a.GetTransform().Up().y, 1.0f, 1e-5f);
}

TEST(NavigationSystem, WarpMovesTheObjectAtOnceAndKeepsTheDestination) {
    TrackScene s;
    NavAgent& a = s.Agent("A");
    ASSERT_TRUE(a.SetDestination({-5, 0, 35}));
    s.t.Frames(30);
    // The target is 1 m above the floor, so the exact match below also shows that Warp drops the
    // object onto the surface.
    ASSERT_TRUE(a.Warp({-5, 1.0f, 40}));
    EXPECT_EQ(s.Position("A"), glm::vec3(-5, 0, 40)) << "on the surface, before any frame";
    EXPECT_TRUE(a.HasDestination());
    s.t.Frames(60 * 5);
    EXPECT_TRUE(a.ReachedDestination());
    EXPECT_LT(Horizontal(s.Position("A"), {-5, 0, 35}), 0.1f);

    // The floor ends at z = 60. A refused warp must leave the agent where it stood.
    EXPECT_FALSE(a.Warp({-5, 0, 90})) << "off the track";
    EXPECT_LT(Horizontal(s.Position("A"), {-5, 0, 35}), 0.1f);
}

TEST(NavigationSystem, DisabledAgentStaysAndComesBackFromWhereItsObjectIs) {
    TrackScene s;
    NavAgent& b = s.Agent("B");
    ASSERT_TRUE(b.SetDestination({-7, 0, 25}));
    s.t.Frames(60);
    b.SetEnabled(false);
    const glm::vec3 held = s.Position("B");
    EXPECT_FALSE(b.InCrowd());
    EXPECT_EQ(s.System().Crowd()->AgentCount(), 5);
    s.t.Frames(60);
    EXPECT_EQ(s.Position("B"), held);
    EXPECT_EQ(b.Velocity(), glm::vec3(0.0f));

    // Moved by something else while off (a throw), it sets off again from there.
    b.GetTransform().SetPosition({-2, 0.5f, 8});
    b.SetEnabled(true);
    EXPECT_TRUE(b.InCrowd());
    // Enabling puts the object on the surface at once: y goes from 0.5 to 0 while x and z are
    // kept, with no frame stepped.
    EXPECT_EQ(s.Position("B"), glm::vec3(-2, 0, 8));
    s.t.Frames(60 * 12);
    // No new destination was given, so the one set before the agent was disabled must have
    // survived.
    EXPECT_TRUE(b.ReachedDestination());
    EXPECT_LT(Horizontal(s.Position("B"), {-7, 0, 25}), 0.1f);

    // Switching the object off works the same way.
    b.Object().SetActive(false);
    EXPECT_FALSE(b.InCrowd());
    b.Object().SetActive(true);
    EXPECT_TRUE(b.InCrowd());
    EXPECT_LT(Horizontal(s.Position("B"), {-7, 0, 25}), 0.1f);
}

TEST(NavigationSystem, TimeScaleZeroFreezesAgents) {
    TrackScene s;
    ASSERT_TRUE(s.Agent("A").SetDestination({-5, 0, 35}));
    ASSERT_TRUE(s.Agent("E").SetDestination({-7, 0, 20}));
    s.t.Frames(40);
    ASSERT_TRUE(
        s.Agent("E").Warp(s.Position("A") + glm::vec3(0.1f, 0, 0))); // overlapping: any step separates them
    // The reference positions are read after the warp and before the clock stops, and are compared
    // exactly: even a tiny push between the two overlapping agents would show.
    const glm::vec3 a = s.Position("A"), e = s.Position("E");
    const glm::quat ra = s.Agent("A").GetTransform().Rotation();
    s.t.engine.Time().SetTimeScale(0.0f);
    s.t.Frames(120);
    EXPECT_EQ(s.Position("A"), a);
    EXPECT_EQ(s.Position("E"), e);
    EXPECT_EQ(s.Agent("A").GetTransform().Rotation(), ra);
    s.t.engine.Time().SetTimeScale(1.0f);
    s.t.Frames(10);
    // Moving again without a new order shows that the time scale held the agent, not a lost
    // destination.
    EXPECT_GT(Horizontal(s.Position("A"), a), 0.2f);
}

TEST(NavigationSystem, RebuildFollowsTheColliders) {
    TrackScene s;
    NavAgent& a = s.Agent("A");
    ASSERT_TRUE(a.SetDestination({-5, 0, 35}));
    s.t.Frames(5);
    // The wall reaches x = -3 + 7 = 4. A route that starts and ends near x = -5 goes 9 m across
    // and 9 m back, and the way along z takes it past 19.
    EXPECT_GT(a.RemainingDistance(), 19.0f) << "round the wall";

    s.Object("Wall").SetActive(false);
    // The test marks the navmesh dirty itself and gives the rebuild five frames, after which the
    // flag must be down again.
    s.System().MarkDirty();
    s.t.Frames(5);
    ASSERT_TRUE(s.System().Mesh());
    EXPECT_FALSE(s.System().Dirty());
    // The agent has to be in the crowd of the new mesh with its old destination, or the shorter
    // distance below could not come out.
    EXPECT_TRUE(a.InCrowd());
    EXPECT_LT(a.RemainingDistance(), 10.5f) << "straight through where the wall was";
}

TEST(NavigationSystem, SceneWithoutWalkableGroundLeavesAgentsWhereTheyAre) {
    TrackScene s("navigation/no-surface.scene.json");
    EXPECT_FALSE(s.System().Mesh());
    EXPECT_NE(s.System().LastError().find("walkable"), std::string::npos);
    NavAgent& runner = *s.Object("Runner").Get<NavAgent>();
    EXPECT_FALSE(runner.InCrowd());
    // The order is accepted without a navmesh and stays pending; it must not move the object,
    // which is compared with its exact start below.
    EXPECT_TRUE(runner.SetDestination({0, 0, 20})) << "kept for when there is a navmesh";
    EXPECT_TRUE(runner.PathPending());
    s.t.Frames(30);
    EXPECT_EQ(runner.GetTransform().Position(), glm::vec3(0, 0, 5));
}

// Six agents crossing each other's paths for 600 frames.
std::vector<glm::vec3> RunCrossing() {
    TrackScene s;
    const std::pair<const char*, glm::vec3> orders[] = {{"A", {-5, 0, 35}}, {"B", {6, 0, 50}},
                                                        {"C", {-6, 0, 5}},  {"D", {0, 0, 50}},
                                                        {"E", {-6, 0, 22}}, {"F", {-2, 0, 10}}};
    for (auto& [name, destination] : orders)
        s.Agent(name).SetDestination(destination);
    std::vector<glm::vec3> out;
    for (int frame = 0; frame < 600; ++frame) {
        // The warp and the switching off and on come at fixed frames, so that leaving and
        // rejoining the crowd in the middle of a run is covered by the comparison too.
        if (frame == 200) s.Agent("E").Warp({7, 0, 33});
        if (frame == 300) s.Agent("F").SetEnabled(false);
        if (frame == 360) s.Agent("F").SetEnabled(true);
        s.t.Frames(1);
    }
    // Three vectors per agent make 18 in all, in a fixed order so that two runs can be compared by
    // position in the list.
    for (const char* name : {"A", "B", "C", "D", "E", "F"}) {
        out.push_back(s.Position(name));
        out.push_back(s.Agent(name).Velocity());
        out.push_back(s.Agent(name).GetTransform().EulerAngles());
    }
    return out;
}

TEST(NavigationSystem, SameSceneTwiceGivesBitIdenticalPositions) {
    const std::vector<glm::vec3> first = RunCrossing();
    const std::vector<glm::vec3> second = RunCrossing();
    ASSERT_EQ(first.size(), second.size());
    // Comparing bytes leaves no tolerance: a difference in the last bit fails. The sizes are
    // asserted first because the length is taken from the first run alone.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
}

} // namespace
} // namespace tl
