/*
 * Drives agents over a test track and checks how they plan, walk, stop, avoid one another and
 * survive changes to the crowd. The navigation mesh is built once for the suite, while the tests
 * make their own crowds, so no agents carry over. Destinations are set first and planned only
 * during later updates, so most tests set up agents, advance time in frames of 1/60 s and then
 * read positions, velocities and path state. The stepping modes are checked by what is shown on
 * each frame, and a long mixed script is run twice to show that results repeat to the bit.
 */
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/navigation/NavTestTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace tl {
namespace {

constexpr float DT = 1.0f / 60.0f;

class NavCrowdTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite, because building the mesh is shared work. The
    // mesh is moved out of the build result, so the static pointer owns it until TearDownTestSuite
    // releases it.
    static void SetUpTestSuite() {
        NavMeshBuildResult built = NavMeshBuilder::Build(navtest::TrackSource());
        ASSERT_TRUE(built.mesh) << built.error;
        _mesh = std::move(built.mesh);
    }
    static void TearDownTestSuite() { _mesh.reset(); }

    // Steps until `done` holds or `seconds` have passed; true when it held.
    template <class Done> static bool RunUntil(NavCrowd& crowd, float seconds, Done done) {
        // The frame count is cut to a whole number, and with less than one frame of time nothing
        // is updated and the result is false.
        for (int frame = 0; frame < static_cast<int>(seconds / DT); ++frame) {
            crowd.Update(DT);
            // Called after each update, so a callback that returns false throughout turns this
            // into a plain timed run that can also record something on every frame.
            if (done()) return true;
        }
        return false;
    }

    static std::unique_ptr<NavMesh> _mesh;
};
std::unique_ptr<NavMesh> NavCrowdTest::_mesh;

// Leaves out y, so a small height difference between an agent and its goal doesn't count as
// distance.
float Horizontal(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

TEST_F(NavCrowdTest, AgentWalksAroundTheWallToItsDestination) {
    NavCrowd crowd(*_mesh);
    const NavAgentId id = crowd.AddAgent({-5, 0, 25}, {});
    ASSERT_TRUE(crowd.OnNavMesh(id));
    ASSERT_TRUE(crowd.SetDestination(id, {-5, 0, 35}));
    // Setting a destination only asks for a path. Until an update plans it the path is pending and
    // its length unknown, which is reported as infinity and can't be mistaken for having arrived.
    EXPECT_TRUE(crowd.PathPending(id));
    EXPECT_EQ(crowd.RemainingDistance(id), std::numeric_limits<float>::infinity());

    float closestToWall = 1e9f;
    bool sawPath = false;
    const bool arrived = RunUntil(crowd, 20.0f, [&] {
        // Kept once true, so a path that is gone again by the time of arrival still counts.
        sawPath = sawPath || crowd.HasPath(id);
        closestToWall =
            std::min(closestToWall, navtest::FootprintDistance(navtest::WALL, crowd.Position(id)));
        return crowd.ReachedDestination(id);
    });
    ASSERT_TRUE(arrived);
    EXPECT_TRUE(sawPath);
    EXPECT_LT(Horizontal(crowd.Position(id), {-5, 0, 35}), NavCrowd::ARRIVAL_TOLERANCE + 1e-3f);
    EXPECT_NEAR(crowd.Position(id).y, 0.0f, 1e-4f);
    // Agents have a radius of 0.3, so their centres should stay about that far from the wall. The
    // limit of 0.25 leaves a little slack.
    EXPECT_GT(closestToWall, 0.25f);
    EXPECT_LT(crowd.RemainingDistance(id), NavCrowd::ARRIVAL_TOLERANCE + 1e-3f);
}

TEST_F(NavCrowdTest, RemainingDistanceFollowsThePathAndShrinks) {
    NavCrowd crowd(*_mesh);
    const NavAgentId id = crowd.AddAgent({-5, 0, 5}, {});
    EXPECT_EQ(crowd.RemainingDistance(id), 0.0f) << "no destination";
    ASSERT_TRUE(crowd.SetDestination(id, {-5, 0, 55}));
    ASSERT_TRUE(RunUntil(crowd, 1.0f, [&] { return crowd.HasPath(id); }));

    std::vector<glm::vec3> corners;
    // A path planned independently from where the agent stands now, so both lengths measure the
    // same remaining route. They may differ by 5 percent.
    ASSERT_TRUE(_mesh->FindPath(crowd.Position(id), {-5, 0, 55}, corners));
    const float expected = NavMesh::PathLength(corners);
    EXPECT_NEAR(crowd.RemainingDistance(id), expected, 0.05f * expected);

    float last = crowd.RemainingDistance(id);
    for (int second = 0; second < 5; ++second) {
        RunUntil(crowd, 1.0f, [] { return false; });
        const float now = crowd.RemainingDistance(id);
        // The goal is 50 m away and the top speed is 3.5 m/s, so the agent is still walking after
        // these seconds, and each one must shorten the route by more than 2 m.
        EXPECT_LT(now, last - 2.0f) << "after " << second + 1 << " s";
        last = now;
    }
}

TEST_F(NavCrowdTest, ZeroDeltaMovesNothing) {
    NavCrowd crowd(*_mesh);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 8; ++i) {
        ids.push_back(crowd.AddAgent({-8.0f + 2.0f * i, 0, 5}, {}));
        crowd.SetDestination(ids.back(), {0, 0, 55});
    }
    RunUntil(crowd, 1.0f, [] { return false; });
    // Two more dropped onto one another: any step would push them apart.
    ids.push_back(crowd.AddAgent({0, 0, 20}, {}));
    // Centres 0.1 m apart with radii of 0.3 overlap deeply, so even a tiny step would show as
    // movement.
    ids.push_back(crowd.AddAgent({0.1f, 0, 20}, {}));
    crowd.SetDestination(ids.back(), {0, 0, 2});
    std::vector<glm::vec3> before;
    for (NavAgentId id : ids) {
        // Stored in pairs, position then velocity, so agent i is found at i * 2 and i * 2 + 1.
        before.push_back(crowd.Position(id));
        before.push_back(crowd.Velocity(id));
    }
    for (int i = 0; i < 10; ++i)
        crowd.Update(0.0f);
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(crowd.Position(ids[i]), before[i * 2]) << i;
        EXPECT_EQ(crowd.Velocity(ids[i]), before[i * 2 + 1]) << i;
    }
    // This destination was set after the last update with a real time step, so only the zero
    // updates could have planned it.
    EXPECT_TRUE(crowd.PathPending(ids.back())) << "no planning either";
}

TEST_F(NavCrowdTest, StoppingDistanceHoldsTheAgentShort) {
    NavCrowd crowd(*_mesh);
    NavAgentParams params;
    params.stoppingDistance = 2.0f;
    const NavAgentId id = crowd.AddAgent({0, 0, 5}, params);
    crowd.SetDestination(id, {0, 0, 15});
    // Counts as reached on entering the stopping distance, while the agent may still be moving.
    // The velocity is therefore checked only after two more seconds.
    ASSERT_TRUE(RunUntil(crowd, 10.0f, [&] { return crowd.ReachedDestination(id); }));
    RunUntil(crowd, 2.0f, [] { return false; }); // let it brake
    EXPECT_TRUE(crowd.ReachedDestination(id));
    EXPECT_TRUE(crowd.HasPath(id));
    EXPECT_LT(glm::length(crowd.Velocity(id)), 0.01f);
    const float left = Horizontal(crowd.Position(id), {0, 0, 15});
    // Braking may carry the agent up to 0.15 m inside the stopping distance.
    EXPECT_GT(left, 2.0f - 0.15f);
    EXPECT_LT(left, 2.0f + NavCrowd::ARRIVAL_TOLERANCE);

    // Moved away, it sets off again and stops short once more.
    ASSERT_TRUE(crowd.Warp(id, {0, 0, 8}));
    // Checked without an update in between: at z = 8 the agent is 7 m from the goal, well over the
    // 2 m stopping distance, so the warp itself must clear the arrived state.
    EXPECT_FALSE(crowd.ReachedDestination(id));
    ASSERT_TRUE(RunUntil(crowd, 10.0f, [&] { return crowd.ReachedDestination(id); }));
    EXPECT_LT(Horizontal(crowd.Position(id), {0, 0, 15}), 2.0f + NavCrowd::ARRIVAL_TOLERANCE);
}

TEST_F(NavCrowdTest, WarpKeepsParamsAndDestination) {
    NavCrowd crowd(*_mesh);
    NavAgentParams params;
    params.speed = 2.0f;
    params.avoidancePriority = 10;
    const NavAgentId id = crowd.AddAgent({0, 0, 5}, params);
    crowd.SetDestination(id, {0, 0, 55});
    RunUntil(crowd, 1.0f, [] { return false; });

    // The requested point is half a metre above the ground, and the agent must land on the surface
    // at y = 0.
    ASSERT_TRUE(crowd.Warp(id, {7, 0.5f, 40}));
    EXPECT_EQ(crowd.Position(id), glm::vec3(7, 0, 40)) << "snapped onto the surface";
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
    EXPECT_EQ(crowd.Params(id).speed, 2.0f);
    EXPECT_EQ(crowd.Params(id).avoidancePriority, 10);
    EXPECT_TRUE(crowd.HasDestination(id));
    // From (7, 40) to (0, 55) is about 16.6 m, or some 8.3 s at the speed of 2 that must survive
    // the warp, so 15 s leaves room to spare.
    ASSERT_TRUE(RunUntil(crowd, 15.0f, [&] { return crowd.ReachedDestination(id); }));
    EXPECT_LT(Horizontal(crowd.Position(id), {0, 0, 55}), 0.1f);

    const glm::vec3 there = crowd.Position(id);
    // A refused warp must leave the agent where it was, which is why its position is taken just
    // before.
    EXPECT_FALSE(crowd.Warp(id, {50, 0, 40})) << "nowhere near the surface";
    EXPECT_EQ(crowd.Position(id), there);
}

TEST_F(NavCrowdTest, DisabledAgentLeavesTheCrowdAndComesBackWhereItWas) {
    NavCrowd crowd(*_mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 5}, {});
    crowd.SetDestination(id, {0, 0, 25});
    RunUntil(crowd, 1.0f, [] { return false; });

    crowd.SetEnabled(id, false);
    const glm::vec3 held = crowd.Position(id);
    EXPECT_FALSE(crowd.Enabled(id));
    // Disabling clears the velocity and the path at once, without waiting for an update. The
    // destination is kept, as the walk at the end of the test shows.
    EXPECT_EQ(crowd.Velocity(id), glm::vec3(0.0f));
    EXPECT_FALSE(crowd.HasPath(id));

    // Others walk through where it stands.
    const NavAgentId other = crowd.AddAgent({held.x, 0, held.z - 3.0f}, {});
    // Start and goal lie 3 m on either side of the disabled agent, so the straight way leads
    // through it.
    crowd.SetDestination(other, {held.x, 0, held.z + 3.0f});
    float closest = 1e9f;
    RunUntil(crowd, 3.0f, [&] {
        closest = std::min(closest, Horizontal(crowd.Position(other), held));
        return false;
    });
    // Two agents that avoided each other would keep roughly the sum of their radii, 0.6 m, between
    // their centres.
    EXPECT_LT(closest, 0.1f);
    EXPECT_EQ(crowd.Position(id), held);
    // Taken out so that it can't stand in the way once the disabled agent returns.
    crowd.RemoveAgent(other);

    // Warping while disabled only moves where it will come back.
    ASSERT_TRUE(crowd.Warp(id, {2, 0, 10}));
    EXPECT_FALSE(crowd.Enabled(id));
    crowd.SetEnabled(id, true);
    EXPECT_EQ(crowd.Position(id), glm::vec3(2, 0, 10));
    ASSERT_TRUE(RunUntil(crowd, 10.0f, [&] { return crowd.ReachedDestination(id); }));
    EXPECT_LT(Horizontal(crowd.Position(id), {0, 0, 25}), 0.1f);
}

TEST_F(NavCrowdTest, StaleIdsAndCapacity) {
    NavCrowdSettings settings;
    settings.capacity = 3;
    // Equal to the starting capacity, so the crowd can't grow and the fourth agent has to be
    // refused with an invalid id.
    settings.maxCapacity = 3;
    NavCrowd crowd(*_mesh, settings);
    NavAgentId ids[3];
    for (int i = 0; i < 3; ++i)
        ids[i] = crowd.AddAgent({-4.0f + 4.0f * i, 0, 5}, {});
    EXPECT_FALSE(crowd.AddAgent({0, 0, 10}, {}).Valid()) << "full at its most";
    EXPECT_EQ(crowd.AgentCount(), 3);

    crowd.RemoveAgent(ids[1]);
    crowd.RemoveAgent(ids[1]); // twice is harmless
    EXPECT_FALSE(crowd.Contains(ids[1]));
    // Calls with a dead id are ignored and give false or zero, so a caller may keep an old id
    // without tracking the removal itself.
    EXPECT_FALSE(crowd.SetDestination(ids[1], {0, 0, 20}));
    EXPECT_FALSE(crowd.Warp(ids[1], {0, 0, 20}));
    EXPECT_EQ(crowd.RemainingDistance(ids[1]), 0.0f);

    const NavAgentId reused = crowd.AddAgent({0, 0, 10}, {});
    ASSERT_TRUE(reused.Valid());
    // Only one slot is free, so the new agent must take it. The slot alone therefore doesn't
    // identify an agent, and the old id has to fail even though its slot is in use again.
    EXPECT_EQ(reused.slot, ids[1].slot);
    EXPECT_FALSE(crowd.Contains(ids[1])) << "the old id stays dead after its slot is reused";
    EXPECT_TRUE(crowd.Contains(reused));
    EXPECT_EQ(crowd.Position(reused), glm::vec3(0, 0, 10));
}

TEST_F(NavCrowdTest, AFullCrowdGrowsAndItsAgentsCarryOn) {
    NavCrowdSettings settings;
    settings.capacity = 2;
    settings.maxCapacity = 5;
    NavCrowd crowd(*_mesh, settings);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 2; ++i) {
        ids.push_back(crowd.AddAgent({-3.0f + 6.0f * i, 0, 5}, {}));
        ASSERT_TRUE(crowd.SetDestination(ids.back(), {-3.0f + 6.0f * i, 0, 20}));
    }
    RunUntil(crowd, 0.5f, [] { return false; });
    const glm::vec3 position = crowd.Position(ids[0]);
    const glm::vec3 velocity = crowd.Velocity(ids[0]);
    // Makes sure the agent is really moving, or the comparison after growth would only compare
    // zeros.
    ASSERT_GT(glm::length(velocity), 1.0f);

    // The first addition finds both places taken and doubles the capacity to 4, the second fills
    // it, and the third would need 8 but is held to the maximum of 5. No update runs here, so the
    // earlier agents must show exactly the same position and velocity.
    for (int i = 0; i < 3; ++i) // 2 -> 4 -> 5, and then no further
        ids.push_back(crowd.AddAgent({-2.0f + 2.0f * i, 0, 2}, {}));
    EXPECT_EQ(crowd.Capacity(), 5);
    EXPECT_EQ(crowd.AgentCount(), 5);
    EXPECT_FALSE(crowd.AddAgent({0, 0, 2}, {}).Valid());
    EXPECT_EQ(crowd.Position(ids[0]), position) << "moved over where it stood";
    EXPECT_EQ(crowd.Velocity(ids[0]), velocity) << "and at the speed it had";
    EXPECT_EQ(crowd.Destination(ids[1]), glm::vec3(3, 0, 20));
    for (const NavAgentId id : ids)
        EXPECT_TRUE(crowd.Contains(id));
    EXPECT_TRUE(RunUntil(
        crowd, 10.0f, [&] { return crowd.ReachedDestination(ids[0]) && crowd.ReachedDestination(ids[1]); }));
}

// At a fixed rate the crowd steps as a crowd stepped at that rate would, and shows each agent
// between where the last step started and where it ended.
TEST_F(NavCrowdTest, FixedRateStepsAtItsRateAndInterpolatesBetweenSteps) {
    NavCrowdSettings fixed;
    fixed.stepping = NavCrowdStepping::FixedRate;
    fixed.rate = 30.0f;
    NavCrowd crowd(*_mesh, fixed);
    NavCrowd reference(*_mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 5}, {});
    const NavAgentId ref = reference.AddAgent({0, 0, 5}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 30}));
    ASSERT_TRUE(reference.SetDestination(ref, {0, 0, 30}));

    // The ends of the last step of the reference crowd. They are equal until its first step, so on
    // frame 1 the expected middle is simply the start.
    glm::vec3 before = reference.Position(ref), after = before;
    for (int frame = 1; frame <= 40; ++frame) {
        crowd.Update(DT);
        // At 30 steps per second one step covers two frames of 1/60 s. The fixed-rate crowd is
        // called on each frame, the reference once per pair with the doubled time, so both take
        // steps of the same length.
        if (frame % 2 == 0) {
            before = after;
            reference.Update(2.0f * DT);
            after = reference.Position(ref);
            EXPECT_EQ(crowd.Position(id), before)
                << "a step ends on the frame: shows where it began, frame " << frame;
        } else {
            // On odd frames half a step of time has built up, so the agent is shown half-way along
            // the last step. The display therefore runs up to one step behind the simulation.
            const glm::vec3 middle = before + (after - before) * 0.5f;
            EXPECT_LT(glm::distance(crowd.Position(id), middle), 1e-5f) << "frame " << frame;
        }
        // Whole division: no step after frame 1, one after frames 2 and 3, and 20 after frame 40.
        EXPECT_EQ(crowd.Steps(), static_cast<uint64_t>(frame / 2));
    }
    EXPECT_GT(after.z, 6.0f);
    // Velocity is not blended; it is that of the last finished step.
    EXPECT_EQ(crowd.Velocity(id), reference.Velocity(ref));

    crowd.Update(DT); // half-way between steps
    ASSERT_TRUE(crowd.Warp(id, {2, 0, 12}));
    EXPECT_EQ(crowd.Position(id), glm::vec3(2, 0, 12)) << "a warp is not blended from the old place";
    crowd.SetEnabled(id, false);
    EXPECT_EQ(crowd.Position(id), glm::vec3(2, 0, 12));
}

// Staggered: the two groups (even and odd ids) step on alternate updates over the time since
// their last step, are shown half-way in between, and the group standing still is still kept
// clear of: two agents walking into each other from opposite groups never overlap.
TEST_F(NavCrowdTest, StaggeredGroupsTakeTurnsAndStillAvoidEachOther) {
    NavCrowdSettings staggered;
    staggered.stepping = NavCrowdStepping::Staggered;
    staggered.slices = 2;
    NavCrowd crowd(*_mesh, staggered);
    const NavAgentId even = crowd.AddAgent({-1, 0, 5}, {});
    const NavAgentId odd = crowd.AddAgent({1, 0, 15}, {});
    // The group follows from the slot number, so the test first makes sure the two agents really
    // fall into different groups.
    ASSERT_EQ(even.slot % 2, 0u);
    ASSERT_EQ(odd.slot % 2, 1u);
    ASSERT_TRUE(crowd.SetDestination(even, {1, 0, 15}));
    ASSERT_TRUE(crowd.SetDestination(odd, {-1, 0, 5}));

    float closest = 1e9f;
    glm::vec3 shown[2][3];
    for (int frame = 0; frame < 240; ++frame) {
        crowd.Update(DT);
        closest = std::min(closest, Horizontal(crowd.Position(even), crowd.Position(odd)));
        // Three frames after a full second, when both are at a steady pace. They give two
        // distances per agent, one for each group's turn.
        if (frame >= 60 && frame < 63) {
            shown[0][frame - 60] = crowd.Position(even);
            shown[1][frame - 60] = crowd.Position(odd);
        }
    }
    // Each update steps one group and counts as one step, so 240 updates give 240 steps though
    // each agent took part in half of them.
    EXPECT_EQ(crowd.Steps(), 240u);
    EXPECT_GT(closest, 0.45f) << "two agents of radius 0.3 passed through each other";
    EXPECT_LT(Horizontal(crowd.Position(even), {1, 0, 15}), 0.5f);
    EXPECT_LT(Horizontal(crowd.Position(odd), {-1, 0, 5}), 0.5f);
    // Moving steadily, each is shown moving on every frame, by even amounts, whichever group
    // stepped.
    for (int a = 0; a < 2; ++a) {
        const float first = glm::distance(shown[a][0], shown[a][1]);
        const float second = glm::distance(shown[a][1], shown[a][2]);
        // At 3.5 m/s a frame covers about 0.058 m, so 0.02 tells steady motion from an agent that
        // stands still on the other group's turn.
        EXPECT_GT(first, 0.02f) << a;
        EXPECT_NEAR(first, second, 0.25f * first) << a;
    }
}

// Staggered with a per-step budget: the groups grow with the crowd (up to MAX_SLICES), and every
// agent is stepped for the first time within one round of them, in turn by slot.
TEST_F(NavCrowdTest, EveryAgentStepsWithinOneRoundOfGroupsWhateverTheCrowdSize) {
    struct Case {
        int agents;
        int slices;
        int agentsPerStep;
        // The larger of the groups asked for and the agents divided by the budget, rounded up, but
        // at most MAX_SLICES. For 301 agents and a budget of 100 that is 4, and for 500 and 60 it
        // is 9.
        int groups;
    };
    const Case cases[] = {
        {10, 3, 0, 3},                      // no budget: the groups asked for
        {300, 3, 100, 3},                   // a crowd the groups hold as they are
        {301, 3, 100, 4},                   // one more, and a group more
        {500, 2, 60, 9},                    // many more
        {500, 3, 20, NavCrowd::MAX_SLICES}, // no more than MAX_SLICES; the groups hold more
        {5, 4, 1, 5},                       // a budget of one: a group each
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.agents << " agents, " << c.slices << " slices, budget " << c.agentsPerStep);
        NavCrowdSettings settings;
        settings.stepping = NavCrowdStepping::Staggered;
        settings.slices = c.slices;
        settings.agentsPerStep = c.agentsPerStep;
        NavCrowd crowd(*_mesh, settings);
        std::vector<NavAgentId> ids;
        for (int i = 0; i < c.agents; ++i) { // 28 across, 0.7 m apart, in front of the post
            // Columns come from the remainder and rows from the quotient: agent 29 is in column 1
            // of row 1, at (-8.75, 0, 1.7).
            const glm::vec3 at{-9.45f + 0.7f * static_cast<float>(i % 28), 0.0f,
                               1.0f + 0.7f * static_cast<float>(i / 28)};
            ids.push_back(crowd.AddAgent(at, {}));
            ASSERT_TRUE(ids.back().Valid());
            // Goals lie 10 m straight ahead, so an agent has a nonzero velocity as soon as it has
            // been stepped once. That makes velocity a marker for who has had a turn.
            ASSERT_TRUE(crowd.SetDestination(ids.back(), at + glm::vec3(0, 0, 10)));
        }
        for (int update = 1; update <= c.groups; ++update) {
            crowd.Update(DT);
            ASSERT_EQ(crowd.Groups(), c.groups);
            int wrong = 0;
            for (const NavAgentId id : ids) {
                // Group g takes its first turn in update g + 1. With 4 groups, after update 2 the
                // slots with remainder 0 or 1 must be moving and those with 2 or 3 must still be
                // at rest.
                const bool stepped = static_cast<int>(id.slot % static_cast<uint32_t>(c.groups)) < update;
                if ((glm::length(crowd.Velocity(id)) > 0.0f) != stepped) ++wrong;
            }
            EXPECT_EQ(wrong, 0) << "after update " << update;
        }
        if (c.agentsPerStep > 0 && c.groups < NavCrowd::MAX_SLICES) {
            // Rounds up to the size of the largest group: 500 agents in 9 groups give 508 / 9 =
            // 56, within the budget of 60. Where the groups are capped at MAX_SLICES the budget
            // may be exceeded, so that case is left out.
            EXPECT_LE((c.agents + c.groups - 1) / c.groups, c.agentsPerStep);
        }
    }
}

// The groups change as the crowd grows and shrinks: shown positions carry on without a jump, the
// groups shrink only once the crowd has room to spare in fewer, and arrival is still noticed.
TEST_F(NavCrowdTest, ChangingTheGroupsKeepsMotionSmoothAndArrivals) {
    NavCrowdSettings settings;
    settings.stepping = NavCrowdStepping::Staggered;
    settings.slices = 2;
    settings.agentsPerStep = 10;
    NavCrowd crowd(*_mesh, settings);
    std::vector<NavAgentId> ids;
    // Lanes 1.2 m apart; the first 15 in front, the rest join behind them and stop short of them.
    auto add = [&](int i) {
        // The front row starts at z = 4 and goes to 13. Agents 15 to 29 start at z = 1 and stop at
        // 9, and the next ten start at 2.2 and stop at 10.2, so the later rows never need to pass
        // the first.
        const float z = i < 15 ? 4.0f : 1.0f + 1.2f * static_cast<float>((i - 15) / 15);
        const glm::vec3 at{-9.0f + 1.2f * static_cast<float>(i % 15), 0.0f, z};
        ids.push_back(crowd.AddAgent(at, {}));
        ASSERT_TRUE(crowd.SetDestination(ids.back(), at + glm::vec3(0, 0, i < 15 ? 9.0f : 8.0f)));
    };
    for (int i = 0; i < 15; ++i)
        add(i);
    // The first 15 stay all along; how fast each is shown moving is watched on every frame.
    std::vector<glm::vec3> last(15);
    float fastest = 0.0f;
    int frames = 0;
    auto frame = [&] {
        crowd.Update(DT);
        for (int i = 0; i < 15; ++i) {
            const glm::vec3 shown = crowd.Position(ids[i]);
            // The first frame has no earlier position to compare with. Speed is taken from the
            // shown positions, not from Velocity, because a jump would appear only in what is
            // shown.
            if (frames > 0) fastest = std::max(fastest, Horizontal(shown, last[i]) / DT);
            last[i] = shown;
        }
        ++frames;
    };
    auto removeTo = [&](size_t count) {
        // Removes from the back, so the first 15 agents and their entries in the list of last
        // positions stay matched.
        while (ids.size() > count) {
            crowd.RemoveAgent(ids.back());
            ids.pop_back();
        }
    };
    for (int i = 0; i < 40; ++i)
        frame();
    for (int i = 15; i < 40; ++i)
        add(i);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_EQ(crowd.Groups(), 4);
    // 40 agents in 4 groups of 10. At 30, a quarter of a group short of 40, 4 are still kept; at
    // 27, 3 do.
    removeTo(30);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(crowd.Groups(), 4);
    removeTo(27);
    for (int i = 0; i < 10; ++i)
        frame();
    EXPECT_EQ(crowd.Groups(), 3);
    removeTo(15);
    for (int i = 0; i < 10; ++i)
        frame();
    // 15 agents at 10 per step need two groups, which is also the number of slices asked for.
    EXPECT_EQ(crowd.Groups(), 2);
    // Top speed 3.5 m/s. An agent stepped sooner than its last step had lasted catches up over its
    // next step, briefly at up to about twice that (2.25 x going from 4 groups to 3); a jump to
    // where the crowd has it would be faster still.
    EXPECT_LT(fastest, 2.5f * 3.5f) << "an agent jumped as the groups changed";

    EXPECT_TRUE(RunUntil(crowd, 15.0f, [&] {
        return std::all_of(ids.begin(), ids.end(),
                           [&](NavAgentId id) { return crowd.ReachedDestination(id); });
    }));
    // Arrival was noticed at some moment for the whole crowd, and here the actual distance is
    // checked as well, with 0.3 m extra for agents that are still settling.
    for (const NavAgentId id : ids)
        EXPECT_LT(Horizontal(crowd.Position(id), crowd.Destination(id)), NavCrowd::ARRIVAL_TOLERANCE + 0.3f)
            << id.slot;
}

TEST_F(NavCrowdTest, DestinationsAndPlacementsOffTheMesh) {
    NavCrowd crowd(*_mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 5}, {});
    ASSERT_TRUE(crowd.SetDestination(id, {0, 0, 20}));
    // A goal far from the mesh is refused, while one inside the wall is moved to the nearest
    // walkable place. The caller learns of the first by the return value and of the second by
    // reading Destination.
    EXPECT_FALSE(crowd.SetDestination(id, {0, 0, 100}));
    EXPECT_EQ(crowd.Destination(id), glm::vec3(0, 0, 20)) << "a failed request keeps the old destination";
    ASSERT_TRUE(crowd.SetDestination(id, {-3, 0, 30})) << "inside the wall: snaps to its edge";
    EXPECT_GT(navtest::FootprintDistance(navtest::WALL, crowd.Destination(id)), 0.25f);

    // An agent placed off the mesh still gets a valid id. It stays idle until a warp puts it on
    // the surface, so a caller has to ask OnNavMesh and not rely on the id alone.
    const NavAgentId lost = crowd.AddAgent({40, 0, 5}, {});
    ASSERT_TRUE(lost.Valid());
    EXPECT_FALSE(crowd.OnNavMesh(lost));
    crowd.SetDestination(lost, {0, 0, 20});
    RunUntil(crowd, 1.0f, [] { return false; });
    EXPECT_EQ(crowd.Position(lost), glm::vec3(40, 0, 5)) << "an agent off the mesh does not move";
    ASSERT_TRUE(crowd.Warp(lost, {0, 0, 10}));
    EXPECT_TRUE(crowd.OnNavMesh(lost));
}

TEST_F(NavCrowdTest, SpeedCapsTheVelocity) {
    NavCrowd crowd(*_mesh);
    const NavAgentId id = crowd.AddAgent({0, 0, 2}, {});
    crowd.SetDestination(id, {0, 0, 58});
    // The slower speed comes first. Going from 5 down to 1, the agent could still be braking when
    // the watching starts, and its old speed would count against the new cap.
    for (float speed : {1.0f, 5.0f}) {
        crowd.SetSpeed(id, speed);
        float fastest = 0.0f;
        RunUntil(crowd, 2.0f, [&] {
            fastest = std::max(fastest, glm::length(crowd.Velocity(id)));
            return false;
        });
        EXPECT_LE(fastest, speed + 1e-3f);
        // Two seconds are enough to get up to speed, so the agent must also reach the new limit
        // and not merely stay below it.
        EXPECT_NEAR(glm::length(crowd.Velocity(id)), speed, 0.05f * speed);
    }
}

TEST(NavCrowdAvoidance, PriorityBands) {
    // Priorities are held to 0 to 99 and spread over eight bands, as with priority * 8 / 100 in
    // whole numbers: 12 gives 0, 13 gives 1, 87 gives 6 and 88 gives 7. The pairs on either side
    // of these borders catch a change in rounding, and -5 and 400 check the ends.
    const std::pair<int, int> cases[] = {{-5, 0}, {0, 0},  {12, 0}, {13, 1}, {50, 4},
                                         {87, 6}, {88, 7}, {99, 7}, {400, 7}};
    for (auto [priority, band] : cases)
        EXPECT_EQ(NavCrowd::AvoidanceBand(priority), band) << priority;
}

TEST_F(NavCrowdTest, LowPriorityAgentGivesWay) {
    // Two agents meet head-on; the one with the larger priority number swerves further.
    NavCrowd crowd(*_mesh);
    NavAgentParams important, minor;
    important.avoidancePriority = 0;
    minor.avoidancePriority = 99;
    const NavAgentId a = crowd.AddAgent({0, 0, 2}, important);
    const NavAgentId b = crowd.AddAgent({0, 0, 14}, minor);
    crowd.SetDestination(a, {0, 0, 14});
    crowd.SetDestination(b, {0, 0, 2});
    // Both agents start at x = 0 with goals at x = 0, so the largest distance from that line is
    // how far each one swerved.
    float swerveA = 0.0f, swerveB = 0.0f;
    RunUntil(crowd, 6.0f, [&] {
        swerveA = std::max(swerveA, std::abs(crowd.Position(a).x));
        swerveB = std::max(swerveB, std::abs(crowd.Position(b).x));
        return false;
    });
    EXPECT_GT(swerveB, 0.3f);
    // The ratio matters besides the plain distance: if both gave way equally, the first check
    // alone could still pass.
    EXPECT_GT(swerveB, 2.0f * swerveA);
}

// Runs a busy script: many agents with mixed settings, warps, toggles and removals.
std::vector<glm::vec3> Script(const NavMesh& mesh) {
    NavCrowd crowd(mesh);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 40; ++i) {
        NavAgentParams p;
        p.speed = 2.5f + 0.05f * i;
        // 37 shares no factor with 100, so the 40 agents get 40 different priorities in a
        // scattered but repeatable order: 0, 37, 74, 11 and so on.
        p.avoidancePriority = (i * 37) % 100;
        p.stoppingDistance = (i % 4) * 0.5f;
        // Neighbours stand 0.45 m apart sideways over three rows at z = 2, 3 and 4, so the crowd
        // is tight from the first frame and avoidance has work to do.
        ids.push_back(crowd.AddAgent({-9.0f + 0.45f * i, 0, 2.0f + (i % 3)}, p));
        crowd.SetDestination(ids.back(), {-8.0f + 0.4f * i, 0, 57});
    }
    std::vector<glm::vec3> out;
    for (int frame = 0; frame < 600; ++frame) {
        if (frame == 100) crowd.Warp(ids[3], {7, 0, 32});
        if (frame == 150) crowd.SetEnabled(ids[5], false);
        if (frame == 250) crowd.SetEnabled(ids[5], true);
        if (frame == 300) crowd.RemoveAgent(ids[7]);
        // The new agent replaces the removed one in the list, so the readout at the end uses a
        // live id. It has no destination and moves only if others make it.
        if (frame == 320) ids[7] = crowd.AddAgent({0, 0, 2}, {});
        crowd.Update(DT);
    }
    for (NavAgentId id : ids) {
        out.push_back(crowd.Position(id));
        out.push_back(crowd.Velocity(id));
    }
    return out;
}

TEST_F(NavCrowdTest, SameScriptGivesBitIdenticalResults) {
    // A second mesh is built from the same source, so the comparison covers the builder as well as
    // the crowd.
    NavMeshBuildResult other = NavMeshBuilder::Build(navtest::TrackSource());
    ASSERT_TRUE(other.mesh);
    const std::vector<glm::vec3> first = Script(*_mesh);
    const std::vector<glm::vec3> second = Script(*other.mesh);
    // Must hold before the memory comparison, which reads as many bytes from the second list as
    // the first one has.
    ASSERT_EQ(first.size(), second.size());
    // Compares bytes and not values, so even a difference between 0.0 and -0.0, which == would
    // accept, fails the test.
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(glm::vec3)), 0);
}

} // namespace
} // namespace tl
