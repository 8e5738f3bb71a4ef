// The superman's sweep, eyes and laser cone, and the guards of the scripted kinds, on the real
// post prefab through real frames (no stickmen: the trap tests' small level).

#include "TrapsWorld.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/Material.h"
#include "traps/kinds/GloveTrap.h"
#include "traps/kinds/HammerTrap.h"
#include "traps/kinds/LazersController.h"
#include "traps/kinds/SawTrap.h"
#include "traps/kinds/SupermanTrap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace tl {
namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr float SLACK = 2.0f * FRAME + 1e-4f;

float RunUntil(test::TrapsWorld& w, const std::function<bool()>& done, float limit = 10.0f) {
    int frames = 0;
    while (!done()) {
        w.t.Frames(1);
        if (++frames * FRAME > limit) {
            ADD_FAILURE() << "condition not met within " << limit << " s";
            break;
        }
    }
    return static_cast<float>(frames) * FRAME;
}

// The normal form: a 0.25 s turn to one side without glowing, a 0.5 s pause, then glowing 0.5 s
// sweeps with the laser and "Attacking" set, pauses between them; the eyes go back to their glow
// from before the first attack after each sweep. The upgraded form sweeps there and back, one
// frame apart, between pauses.
TEST(Superman, SweepsWithGlowingEyesBetweenPauses) {
    for (bool upgraded : {false, true}) {
        SCOPED_TRACE(upgraded);
        test::TrapsWorld w;
        w.PlaceAtStart("Post1", 9, upgraded);
        auto& superman = w.TrapOf<SupermanTrap>("Post1", "Superman");
        ParticleEffect& laser = *w.Obj("Post1/Superman/Body/Head/Gaze/Beam").Get<ParticleEffect>();
        RunUntil(w, [&] { return superman.CurrentAngleOffset() != 0.0f; });
        ASSERT_NE(superman.EyesMaterial(), nullptr);
        const Color rest = superman.EyesMaterial()->GetColor("_Emission");
        EXPECT_NEAR(RunUntil(w, [&] { return superman.CurrentAngleOffset() == 45.0f; }), 0.25f, SLACK);
        EXPECT_FALSE(superman.IsAttacking());
        EXPECT_NEAR(RunUntil(w, [&] { return superman.IsAttacking(); }), 0.5f, SLACK);
        EXPECT_TRUE(laser.IsEmitting());
        EXPECT_EQ(superman.EyesMaterial()->GetColor("_Emission"),
                  upgraded ? Color(1, 0.3f, 0, 1) : Color(1, 0, 0, 1));
        EXPECT_NEAR(RunUntil(w, [&] { return !superman.IsAttacking(); }), 0.5f, SLACK);
        EXPECT_EQ(superman.CurrentAngleOffset(), -45.0f);
        EXPECT_EQ(superman.EyesMaterial()->GetColor("_Emission"), rest);
        EXPECT_NEAR(RunUntil(w, [&] { return superman.IsAttacking(); }), upgraded ? FRAME : 0.5f, SLACK);
    }
}

// The head's turn goes on top of its pose; it never adds up over frames.
TEST(Superman, TheHeadTurnsByTheSweepAngleOnly) {
    test::TrapsWorld w;
    w.PlaceAtStart("Post1", 9);
    auto& superman = w.TrapOf<SupermanTrap>("Post1", "Superman");
    Transform& head = w.Obj("Post1/Superman/Body/Head").GetTransform();
    RunUntil(w, [&] { return superman.CurrentAngleOffset() == 45.0f; });
    w.t.Frames(10); // the pause: the angle holds
    EXPECT_NEAR(head.LocalEulerAngles().y, 45.0f, 0.01f);
}

struct ConeWorld : test::TrapsWorld {
    // Small solids on the enemies' layer at `distance` from the superman's lasers controller, at
    // `degrees` from its forward direction (+Z of Post1, which stands at x = -4).
    static std::string At(const std::string& name, float degrees, float distance) {
        const float a = glm::radians(degrees);
        return R"(, {"name": ")" + name + R"(", "layer": "Enemy", "position": [)" +
               std::to_string(-4.0f + distance * std::sin(a)) + ", 0, " +
               std::to_string(distance * std::cos(a)) +
               R"(], "components": [{"type": "SphereCollider", "_radius": 0.05}]})";
    }
    explicit ConeWorld(const std::string& objects) : TrapsWorld(1, objects) {
        PlaceAtStart("Post1", 9);
        t.Frames(40);
        lasers = Obj("Post1/Superman/Body").Get<LazersController>();
    }
    LazersController* lasers = nullptr;
};

// With the default 45 degree sweep the cone is 22.5 degrees to either side; beyond 20 units the
// lasers do not reach.
TEST(Superman, TheConeIsHalfTheSweepAngle) {
    ConeWorld w(ConeWorld::At("In", -22.4f, 6) + ConeWorld::At("Edge", 22.6f, 5) +
                ConeWorld::At("Out", -25, 4) + ConeWorld::At("Far", 0, 25));
    w.lasers->PrepareAttackData();
    std::vector<std::string> names;
    for (const auto& e : w.lasers->SortedEnemies())
        names.push_back(e->Name());
    EXPECT_EQ(names, std::vector<std::string>{"In"});
}

// 30 in the cone: the 20 nearest, nearest first; a second start does not add to the lists (a
// missed stop event), and a listed object that is no stickman is taken off without harm.
TEST(Superman, AnAttackMayBurnTheTwentyNearestAndStartsFromEmptyLists) {
    std::string objects;
    for (int i = 0; i < 30; ++i)
        objects += ConeWorld::At("E" + std::to_string(i), 0, 2.0f + 0.5f * static_cast<float>(29 - i));
    ConeWorld w(objects);
    w.lasers->PrepareAttackData();
    ASSERT_EQ(w.lasers->SortedEnemies().size(), 30u);
    ASSERT_EQ(w.lasers->BurnableEnemies().size(), 20u);
    EXPECT_EQ(w.lasers->BurnableEnemies().front()->Name(), "E29");
    EXPECT_EQ(w.lasers->BurnableEnemies().back()->Name(), "E10");
    w.lasers->PrepareAttackData();
    EXPECT_EQ(w.lasers->SortedEnemies().size(), 30u);
    EXPECT_EQ(w.lasers->BurnableEnemies().size(), 20u);
    SceneObject& listed = *w.lasers->BurnableEnemies().front();
    w.lasers->AttackTarget(listed);
    EXPECT_EQ(w.lasers->BurnableEnemies().size(), 19u);
    w.lasers->AttackTarget(w.Obj("E0")); // not listed: nothing happens
    EXPECT_EQ(w.lasers->BurnableEnemies().size(), 19u);
}

// Guards: data a kind cannot act on is skipped, never a crash or a division by zero (an eye slot
// past the materials is refused at load: LoadChecks). Each case is a second post with one override,
// placed and run for three seconds.
TEST(ScriptedKinds, ZeroDurationsAreSkipped) {
    struct Case {
        const char* what;
        int kind;
        const char* overrides;
        const char* moving; // a node whose transform must stay finite
    };
    const Case cases[] = {
        {"glove with zero punch and return", 5,
         R"({"Glove": {"GloveTrap": {"_punchDuration": 0, "_returnDuration": 0, "_punchDelay": 0}}})",
         "Glove/Arm/Glove"},
        {"hammer with a zero swing", 6,
         R"({"Hammer": {"HammerTrap": {"_attackDuration": 0, "_attackDelay": 0}}})", "Hammer/Single/Pivot"},
        {"saw with no spin-up", 7, R"({"Saw": {"SawTrap": {"_accelerationDuration": 0}}})", "Saw/Handle"},
        {"bubble gun with a zero sweep", 3, R"({"BubbleGun": {"BubbleGunTrap": {"_rotateDuration": 0}}})",
         "BubbleGun/Gun"},
        {"superman with a zero sweep", 9, R"({"Superman": {"SupermanTrap": {"_rotateDuration": 0}}})",
         "Superman/Body/Head"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TrapsWorld w(
            1, std::string(R"(, {"prefab": "prefabs/post.json", "name": "Odd", "position": [0, 0, 8],
                                              "overrides": )") +
                   c.overrides + "}");
        w.Post("Odd").EnableTrap(c.kind, false);
        w.t.engine.Time().SetTimeScale(1.0f);
        w.t.Frames(180);
        const Transform& moving = w.Obj("Odd/" + std::string(c.moving)).GetTransform();
        const glm::vec3 p = moving.Position();
        const glm::quat q = moving.LocalRotation();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z));
    }
}

// The glove's collider is live only on the way out; the saw stands still until its spin-up, then
// turns both blades at the authored speed; the hammer strikes once per swing, the first half swing
// included.
TEST(ScriptedKinds, GloveHurtsOnTheWayOutSawSpinsUpHammerStrikesEverySwing) {
    test::TrapsWorld w;
    w.PlaceAtStart("Post1", 5);
    w.Post("Post2").EnableTrap(7, true);
    w.Post("Post3").EnableTrap(6, false);
    w.t.engine.Time().SetTimeScale(1.0f);
    auto& glove = w.TrapOf<GloveTrap>("Post1", "Glove");
    auto& saw = w.TrapOf<SawTrap>("Post2", "Saw");
    auto& hammer = w.TrapOf<HammerTrap>("Post3", "Hammer");
    EXPECT_EQ(saw.CurrentBladeSpeed(), 0.0f);
    RunUntil(w, [&] { return glove.GloveCollider() && glove.GloveCollider()->Enabled(); });
    const float zRest = w.Obj("Post1/Glove/Arm/Glove").GetTransform().LocalPosition().z;
    EXPECT_NEAR(RunUntil(w, [&] { return !glove.GloveCollider()->Enabled(); }), 0.3f + FRAME, SLACK);
    EXPECT_NEAR(w.Obj("Post1/Glove/Arm/Glove").GetTransform().LocalPosition().z, zRest + 3.0f, 1e-4f);
    w.t.Frames(120);
    EXPECT_EQ(saw.CurrentBladeSpeed(), 720.0f);
    EXPECT_EQ(saw.CurrentHandleSpeed(), 60.0f);
    EXPECT_TRUE(w.Obj("Post2/Saw/Handle/ExtraSaw").ActiveSelf());
    // Hammer: half swing 0.5 s, pause 0.5 s, then full swings of 1 s with 0.5 s pauses.
    const int before = hammer.Strikes();
    w.t.Frames(90);
    EXPECT_EQ(hammer.Strikes() - before, 1);
}

} // namespace
} // namespace tl
