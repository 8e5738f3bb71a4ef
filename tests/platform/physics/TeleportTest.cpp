// A kinematic body moved by its transform takes the velocity of that move; one told it jumps
// (a warp, a respawn) arrives without it, so nothing it lands beside gets kicked.

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(KinematicMoves, AJumpArrivesWithoutTheSpeedOfCoveringIt) {
    struct Case {
        bool teleport;
        bool fast;
    };
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        RegisterPhysicsTypes();
        test::TestEngine t;
        SceneObject& o = t.scene().CreateObject("Runner");
        o.Add<CapsuleCollider>();
        PhysicsBody& body = o.Add<PhysicsBody>();
        body.SetKinematic(true);
        t.Frames(2);
        o.GetTransform().SetPosition({0, 0, 30}); // 30 m in one step
        if (c.teleport) o.Get<CapsuleCollider>()->Teleport();
        t.Frames(1);
        const float speed = glm::length(body.Velocity());
        if (c.fast)
            EXPECT_GT(speed, 100.0f);
        else
            EXPECT_LT(speed, 1e-3f);
        // A later ordinary move takes its velocity again.
        o.GetTransform().SetPosition({0, 0, 30.1f});
        t.Frames(1);
        EXPECT_GT(glm::length(body.Velocity()), 1.0f);
    }
}

} // namespace
} // namespace tl
