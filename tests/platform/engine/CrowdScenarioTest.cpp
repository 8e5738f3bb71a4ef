// The physics, navigation and animation layers together in real engine frames, on the crowd
// scenario the engine benchmark measures.

#include "CrowdScenario.h"

#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace tl {
namespace {

using test::CrowdRunner;
using test::CrowdScenario;

constexpr int AGENTS = 100;
constexpr int FRAMES = 600;

struct Poses {
    std::vector<glm::vec3> positions;
    std::vector<glm::quat> rotations;

    bool SameBytes(const Poses& other) const {
        return positions.size() == other.positions.size() && rotations.size() == other.rotations.size() &&
               std::memcmp(positions.data(), other.positions.data(), positions.size() * sizeof(glm::vec3)) ==
                   0 &&
               std::memcmp(rotations.data(), other.rotations.data(), rotations.size() * sizeof(glm::quat)) ==
                   0;
    }
};

Poses RunFrames(uint64_t seed) {
    CrowdScenario scenario(TRAPLINE_FIXTURES, AGENTS, seed);
    EXPECT_FALSE(scenario.Error()) << *scenario.Error();
    scenario.Frames(FRAMES);
    Poses poses;
    scenario.Poses(poses.positions, poses.rotations);
    return poses;
}

TEST(CrowdScenario, SameSeedGivesBitIdenticalPoses) {
    const Poses first = RunFrames(7);
    const Poses second = RunFrames(7);
    ASSERT_EQ(first.positions.size(), static_cast<size_t>(AGENTS));
    EXPECT_TRUE(first.SameBytes(second));
    for (size_t i = 0; i < first.positions.size(); ++i) {
        EXPECT_EQ(first.positions[i], second.positions[i]) << "runner " << i;
        EXPECT_EQ(first.rotations[i], second.rotations[i]) << "runner " << i;
    }
    // The seed does reach the run: otherwise the comparison above proves little.
    EXPECT_FALSE(first.SameBytes(RunFrames(8)));
}

TEST(CrowdScenario, RunnersArriveAndThrowersAreThrownAndComeBack) {
    CrowdScenario scenario(TRAPLINE_FIXTURES, AGENTS, 3);
    ASSERT_FALSE(scenario.Error()) << *scenario.Error();
    uint32_t arrivals = 0, throws = 0, recoveries = 0;
    bool flew = false;
    for (int frame = 0; frame < FRAMES; ++frame) {
        scenario.Frame();
        for (const SceneObject* runner : scenario.Runners())
            if (runner->Get<CrowdRunner>()->Thrown() && runner->GetTransform().Position().y > 0.5f)
                flew = true;
    }
    for (size_t i = 0; i < scenario.Runners().size(); ++i) {
        const SceneObject& runner = *scenario.Runners()[i];
        const CrowdRunner& driver = *runner.Get<CrowdRunner>();
        const NavAgent& agent = *runner.Get<NavAgent>();
        const PhysicsBody& body = *runner.Get<PhysicsBody>();
        EXPECT_EQ(driver.Thrower(), i % CrowdScenario::THROWER_EVERY == 0) << i;
        if (!driver.Thrower()) {
            EXPECT_EQ(driver.Throws(), 0u) << i;
        }
        if (driver.Thrown()) {
            EXPECT_FALSE(agent.Enabled()) << i;
            EXPECT_FALSE(body.IsKinematic()) << i;
        } else {
            EXPECT_TRUE(agent.IsOnNavMesh()) << i;
            EXPECT_TRUE(body.IsKinematic()) << i;
            const glm::vec3 p = runner.GetTransform().Position();
            EXPECT_TRUE(p.x > -10.0f && p.x < 10.0f && p.z > 0.0f && p.z < 60.0f) << i;
        }
        EXPECT_EQ(runner.Get<Animator>()->BoundNodeCount(), 5u) << i;
        arrivals += driver.Arrivals();
        throws += driver.Throws();
        recoveries += driver.Recoveries();
    }
    // Ten seconds: the front of the wave has arrived, and each thrower went through at least one
    // whole throw and recovery.
    EXPECT_GT(arrivals, 10u);
    EXPECT_GE(throws, static_cast<uint32_t>(AGENTS / CrowdScenario::THROWER_EVERY * 2));
    EXPECT_GE(recoveries, static_cast<uint32_t>(AGENTS / CrowdScenario::THROWER_EVERY));
    EXPECT_TRUE(flew);
}

// More agents than the crowd has room for at first: it grows, and every one of them runs.
TEST(CrowdScenario, FifteenHundredAgentsAllMove) {
    constexpr int MANY = 1500;
    CrowdScenario scenario(TRAPLINE_FIXTURES, MANY, 5);
    ASSERT_FALSE(scenario.Error()) << *scenario.Error();
    std::vector<glm::vec3> start, end;
    std::vector<glm::quat> rotations;
    scenario.Poses(start, rotations);
    // Two seconds: a crowd this big steps in ten groups (the levels' budget of agents per step),
    // so an agent jammed at an obstacle's corner has had only a few steps to work free.
    scenario.Frames(120);
    scenario.Poses(end, rotations);
    ASSERT_EQ(end.size(), static_cast<size_t>(MANY));
    int still = 0;
    for (size_t i = 0; i < end.size(); ++i) {
        const SceneObject& runner = *scenario.Runners()[i];
        if (runner.Get<CrowdRunner>()->Throws() > 0) continue; // a thrown one may lie still
        EXPECT_TRUE(runner.Get<NavAgent>()->InCrowd()) << i;
        // A few are slowed by the jam at an obstacle's corner, but none stands.
        if (glm::distance(start[i], end[i]) < 0.1f) ++still;
    }
    EXPECT_EQ(still, 0);
    EXPECT_GE(scenario.GetEngine().GetScene().System<NavigationSystem>().Crowd()->Capacity(), MANY);
}

} // namespace
} // namespace tl
