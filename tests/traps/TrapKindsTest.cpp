// The three animation-cycle traps on the real post prefab, through real frames: when their
// colliders are live under different game speeds, their fully upgraded forms, and the recharge
// that a repeated end event restarts instead of doubling.

#include "TrapsWorld.h"
#include "platform/particles/ParticleEffect.h"
#include "traps/kinds/BaseballBatTrap.h"
#include "traps/kinds/FlamethrowerTrap.h"
#include "traps/kinds/LazerGunTrap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <vector>

namespace tl {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

struct KindsWorld : test::TrapsWorld {
    Collider& ColliderAt(const std::string& path) { return *Obj("Post1/" + path).Get<Collider>(); }
    ParticleEffect& EffectAt(const std::string& path) { return *Obj("Post1/" + path).Get<ParticleEffect>(); }

    // Real seconds until `done` holds (checked after each frame); fails after `limit` seconds.
    float RunUntil(const std::function<bool()>& done, float limit = 10.0f) {
        int frames = 0;
        while (!done()) {
            t.Frames(1);
            if (++frames * FRAME > limit) {
                ADD_FAILURE() << "condition not met within " << limit << " s";
                break;
            }
        }
        return static_cast<float>(frames) * FRAME;
    }
    // Places kind `index` on Post1 at level start and runs the wave at `timeScale`.
    void Place(int index, bool fullyUpgraded = false, float timeScale = 1.0f) {
        PlaceAtStart("Post1", index, fullyUpgraded);
        t.engine.Time().SetTimeScale(timeScale);
    }
};

// Two frames of slack: a wait ends in the first frame at or after its time.
constexpr float SLACK = 2.0f * FRAME + 1e-4f;

TEST(AnimationTraps, TheBatSwingsOneGameSecondAfterAppearingAndAfterEachSwing) {
    for (float scale : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        KindsWorld w;
        w.Place(0, false, scale);
        Collider& hit = w.ColliderAt("BaseballBat/SingleBat/Bat/Hit");
        SceneObject& swing = w.Obj("Post1/BaseballBat/SingleBat/Bat/Swing");
        // The model appears over 0.4 s of real time, then the recharge waits on game time.
        EXPECT_NEAR(w.RunUntil([&] { return hit.Enabled(); }), 0.4f + 1.0f / scale, SLACK + FRAME);
        EXPECT_TRUE(swing.ActiveSelf());
        // Live for the whole swing clip (0.8 s of game time), then one more recharge.
        EXPECT_NEAR(w.RunUntil([&] { return !hit.Enabled(); }), 0.8f / scale, SLACK);
        EXPECT_FALSE(swing.ActiveSelf());
        EXPECT_NEAR(w.RunUntil([&] { return hit.Enabled(); }), 1.0f / scale, SLACK);
    }
}

TEST(AnimationTraps, TheFlamethrowersShortWaitsAreRealTimeAndItsRechargeIsGameTime) {
    for (float scale : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        KindsWorld w;
        w.manager->UpgradeTraps(UpgradeType::Speed, 5, true); // delay multiplier 0.5
        w.Place(1, false, scale);
        ASSERT_FLOAT_EQ(w.TrapOf<FlamethrowerTrap>("Post1", "Flamethrower").DelayMult(), 0.5f);
        Collider& hit = w.ColliderAt("Flamethrower/Nozzle/FlameHit");
        ParticleEffect& flame = w.EffectAt("Flamethrower/Nozzle/Flame");
        w.RunUntil([&] { return flame.IsEmitting(); });
        EXPECT_FALSE(hit.Enabled()); // the flame burns harmlessly at first ...
        EXPECT_NEAR(w.RunUntil([&] { return hit.Enabled(); }), 0.125f, SLACK); // ... for 0.25 x 0.5 real s
        w.RunUntil([&] { return !flame.IsEmitting(); });                       // the burst's end event
        EXPECT_TRUE(hit.Enabled());
        EXPECT_NEAR(w.RunUntil([&] { return !hit.Enabled(); }), 0.075f, SLACK);           // 0.15 x 0.5 real s
        EXPECT_NEAR(w.RunUntil([&] { return flame.IsEmitting(); }), 0.5f / scale, SLACK); // 1 x 0.5 game s
    }
}

TEST(AnimationTraps, TheLazerBeamIsLiveOnlyDuringTheShot) {
    KindsWorld w;
    w.Place(2);
    auto& gun = w.TrapOf<LazerGunTrap>("Post1", "LazerGun");
    Collider& beam = w.ColliderAt("LazerGun/Mount/Barrel/BeamHit");
    ParticleEffect& effect = w.EffectAt("LazerGun/Mount/Barrel/Beam");
    EXPECT_FALSE(beam.Enabled()); // authored off: nothing switches it off before the first shot
    EXPECT_NEAR(w.RunUntil([&] { return beam.Enabled(); }), 0.4f + 1.2f + 0.1f, SLACK + FRAME);
    EXPECT_TRUE(effect.IsEmitting());
    EXPECT_TRUE(gun.IsBeamOn());
    // The beam ends at its own event, 0.5 s after it starts, and the clip 0.4 s later.
    EXPECT_NEAR(w.RunUntil([&] { return !beam.Enabled(); }), 0.5f, SLACK);
    EXPECT_FALSE(effect.IsEmitting());
    EXPECT_FALSE(gun.IsBeamOn());
    EXPECT_NEAR(w.RunUntil([&] { return beam.Enabled(); }), 0.4f + 1.2f + 0.1f, SLACK);
}

TEST(AnimationTraps, ASecondEndEventRestartsTheRechargeInsteadOfStartingAnother) {
    KindsWorld w;
    w.Place(0);
    auto& bat = w.TrapOf<BaseballBatTrap>("Post1", "BaseballBat");
    Collider& hit = w.ColliderAt("BaseballBat/SingleBat/Bat/Hit");
    w.RunUntil([&] { return bat.IsRecharging(); });
    bat.RechargeAttack();
    w.t.Frames(30);
    bat.RechargeAttack(); // a stray second end event half-way through the recharge
    EXPECT_NEAR(w.RunUntil([&] { return hit.Enabled(); }), 1.0f, SLACK);
}

// Which parts of each kind take part in its attacks in the fully upgraded form, and which never do.
struct UpgradedCase {
    int trap;
    std::vector<std::string> shown, hidden; // models
    std::vector<std::string> liveColliders, idleColliders;
    std::vector<std::string> usedEffects, idleEffects;
};

TEST(AnimationTraps, FullyUpgradedFormsUseOnlyTheirOwnModelsCollidersAndEffects) {
    const UpgradedCase cases[] = {
        {0,
         {"BaseballBat/DoubleBat"},
         {"BaseballBat/SingleBat"},
         {"BaseballBat/DoubleBat/Bat/LowHit", "BaseballBat/DoubleBat/Bat/HighHit"},
         {"BaseballBat/SingleBat/Bat/Hit"},
         {"BaseballBat/DoubleBat/Bat/LowSwing", "BaseballBat/DoubleBat/Bat/HighSwing"},
         {"BaseballBat/SingleBat/Bat/Swing"}},
        {1,
         {"Flamethrower/TwinTanks", "Flamethrower/Nozzle/TwinPipes"},
         {"Flamethrower/Tank", "Flamethrower/Nozzle/Pipe"},
         {"Flamethrower/Nozzle/FlameHitLeft", "Flamethrower/Nozzle/FlameHitRight"},
         {"Flamethrower/Nozzle/FlameHit"},
         {"Flamethrower/Nozzle/FlameLeft", "Flamethrower/Nozzle/FlameRight"},
         {"Flamethrower/Nozzle/Flame"}},
        {2,
         {"LazerGun/GoldStand", "LazerGun/Mount/GoldBody", "LazerGun/Mount/Barrel/TwinTubes"},
         {"LazerGun/Stand", "LazerGun/Mount/Body", "LazerGun/Mount/Barrel/Tube"},
         {"LazerGun/Mount/Barrel/WideBeamHit"},
         {"LazerGun/Mount/Barrel/BeamHit"},
         {"LazerGun/Mount/Barrel/BeamLeft", "LazerGun/Mount/Barrel/BeamRight"},
         {"LazerGun/Mount/Barrel/Beam"}},
    };
    for (const UpgradedCase& c : cases) {
        SCOPED_TRACE(c.trap);
        KindsWorld w;
        w.Place(c.trap, true);
        EXPECT_TRUE(w.Post("Post1").EnabledTrap()->IsFullyUpgraded());
        EXPECT_EQ(w.EventsNamed("trap_placed")[0]["upgraded"], true);
        std::map<std::string, int> liveFrames, effectFrames;
        auto effectOn = [&](const std::string& path) {
            SceneObject& o = w.Obj("Post1/" + path);
            return o.ActiveInHierarchy() && o.Get<ParticleEffect>()->IsEmitting();
        };
        for (int frame = 0; frame < 6 * 60; ++frame) { // at least two attacks of every kind
            w.t.Frames(1);
            for (const auto& p : c.liveColliders)
                liveFrames[p] += w.ColliderAt(p).Enabled();
            for (const auto& p : c.idleColliders)
                liveFrames[p] += w.ColliderAt(p).Enabled();
            for (const auto& p : c.usedEffects)
                effectFrames[p] += effectOn(p);
            for (const auto& p : c.idleEffects)
                effectFrames[p] += effectOn(p);
        }
        for (const auto& p : c.shown)
            EXPECT_TRUE(w.Obj("Post1/" + p).ActiveSelf()) << p;
        for (const auto& p : c.hidden)
            EXPECT_FALSE(w.Obj("Post1/" + p).ActiveSelf()) << p;
        for (const auto& p : c.liveColliders)
            EXPECT_GT(liveFrames[p], 0) << p;
        for (const auto& p : c.idleColliders)
            EXPECT_EQ(liveFrames[p], 0) << p;
        for (const auto& p : c.usedEffects)
            EXPECT_GT(effectFrames[p], 0) << p;
        for (const auto& p : c.idleEffects)
            EXPECT_EQ(effectFrames[p], 0) << p;
    }
}

} // namespace
} // namespace tl
