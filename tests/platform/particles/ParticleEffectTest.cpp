// ParticleEffect in real frames: game and real clocks (also set for a whole subtree), stop,
// switch-off-when-done, play on activation, the renderer's view, determinism and settings errors.

#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/RegisterParticleTypes.h"
#include "platform/scene/SceneLoader.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstring>
#include <vector>

namespace tl {
namespace {

// These tests step effects through whole frames of 1/60 s and compare the live particles with
// counts, ages and distances worked out from the settings. The fixture loads one shared scene file
// into a new engine for each test, after registering the types the loader needs. Tests that
// compare two runs, or that write their own scene text, make their own engines instead and so have
// to register the types themselves.
struct EffectFrames : ::testing::Test {
    EffectFrames() {
        RegisterParticleTypes();
        const auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadScene("particles/effects.scene.json");
        EXPECT_FALSE(error) << error->Message();
    }
    ParticleEffect& Effect(const char* path) { return *t.scene().FindObject(path)->Get<ParticleEffect>(); }

    test::TestEngine t;
};

TEST_F(EffectFrames, BurstThenSwitchesItsObjectOffWhenDone) {
    ParticleEffect& sparks = Effect("Sparks");
    t.Frames(1);
    EXPECT_EQ(sparks.Particles().size(), 10u);
    // With the first frame this makes 26, or 0.43 s, so the burst is still alive. Ten more bring
    // it to 0.6 s, past the lifetime, and the object must have switched itself off.
    t.Frames(25); // lifetime 0.5 s
    EXPECT_TRUE(sparks.Object().ActiveSelf());
    EXPECT_TRUE(sparks.IsPlaying());
    t.Frames(10);
    EXPECT_FALSE(sparks.Object().ActiveSelf());
    EXPECT_FALSE(sparks.IsPlaying());

    sparks.Object().SetActive(true); // plays again on activation
    t.Frames(1);
    // Exactly ten again: the second run starts from an empty effect and fires its burst once.
    EXPECT_EQ(sparks.Particles().size(), 10u);
}

TEST_F(EffectFrames, GameClockStopsAtTimeScaleZeroRealClockDoesNot) {
    ParticleEffect& smoke = Effect("Smoke");
    ParticleEffect& glow = Effect("Menu/Glow");
    glow.SetClock(ParticleClock::Real);
    t.Frames(30);
    const size_t smokeCount = smoke.Particles().size();
    // The age is kept beside the count because a count alone could stay equal while particles die
    // and new ones replace them.
    const float smokeAge = smoke.Particles()[0].age;
    const size_t glowCount = glow.Particles().size();
    ASSERT_GT(smokeCount, 0u);
    t.engine.Time().SetTimeScale(0.0f);
    t.Frames(30);
    EXPECT_EQ(smoke.Particles().size(), smokeCount);
    EXPECT_EQ(smoke.Particles()[0].age, smokeAge);
    // Half a second at 20 per second adds 10. The margin of one allows for a particle that falls
    // due right at a frame's edge.
    EXPECT_NEAR(static_cast<float>(glow.Particles().size()), static_cast<float>(glowCount + 10),
                1.0f); // 20/s
}

TEST_F(EffectFrames, SubtreeClockReachesSwitchedOffEffects) {
    SceneObject& menu = *t.scene().FindObject("Menu");
    // The object is switched off, yet it can still be found by path and its clock can be set, so
    // it has the right clock before it is ever shown.
    ParticleEffect& hidden = *t.scene().FindObject("Menu/Hidden")->Get<ParticleEffect>();
    ParticleEffect::SetClockInSubtree(menu, ParticleClock::Real);
    EXPECT_EQ(Effect("Menu/Glow").Clock(), ParticleClock::Real);
    EXPECT_EQ(hidden.Clock(), ParticleClock::Real);
    // Smoke lies outside the Menu subtree and must not be touched.
    EXPECT_EQ(Effect("Smoke").Clock(), ParticleClock::Game);
    ParticleEffect::SetClockInSubtree(menu, ParticleClock::Game);
    EXPECT_EQ(hidden.Clock(), ParticleClock::Game);
}

TEST_F(EffectFrames, StopLetsLiveParticlesDie) {
    ParticleEffect& smoke = Effect("Smoke");
    t.Frames(60);
    const size_t live = smoke.Particles().size();
    ASSERT_GT(live, 20u);
    // Stop ends only the emission. The effect counts as playing until its last particle has died,
    // which the next checks follow in two steps.
    smoke.Stop();
    EXPECT_FALSE(smoke.IsEmitting());
    // Half a second later some particles have died and some are left, so the count must lie
    // strictly between 0 and the count at the stop.
    t.Frames(30);
    EXPECT_TRUE(smoke.IsPlaying());
    EXPECT_GT(smoke.Particles().size(), 0u);
    EXPECT_LT(smoke.Particles().size(), live);
    // That makes 65 frames since the stop, a little over a second, and by then the youngest
    // particle must be gone too.
    t.Frames(35);
    EXPECT_EQ(smoke.Particles().size(), 0u);
    EXPECT_FALSE(smoke.IsPlaying());
    EXPECT_TRUE(smoke.Object().ActiveSelf()); // it was not asked to switch itself off
}

TEST_F(EffectFrames, RendererReadsLiveWorldSpaceParticlesInPlace) {
    t.Frames(10);
    const ParticleSystem& system = *t.scene().FindSystem<ParticleSystem>();
    ASSERT_EQ(system.Effects().size(), 3u); // Sparks, Smoke, Glow; Hidden is switched off
    ParticleEffect& sparks = Effect("Sparks");
    EXPECT_EQ(sparks.RenderMode(), ParticleRenderMode::StretchedBillboard);
    EXPECT_FLOAT_EQ(sparks.StretchLength(), 3.0f);
    // Two calls must give the same address, which shows that the particles are read where they are
    // stored and not copied for each call.
    EXPECT_EQ(sparks.Particles().data(), sparks.Particles().data());
    // A sphere of 0.2 around (0, 2, 0), at most 3 u/s for 1/6 s, and falling under gravity.
    const float reach = 0.2f + 3.0f / 6.0f + 0.5f * ParticleSimulation::GRAVITY / 36.0f;
    // The 36 in the fall comes from squaring the 1/6 s that ten frames take, and the 0.01 is slack
    // for rounding.
    for (const Particle& p : sparks.Particles())
        EXPECT_LT(glm::length(p.position - glm::vec3(0, 2, 0)), reach + 0.01f);

    // World simulation space: particles already out stay where they are when the emitter moves.
    ParticleEffect& smoke = Effect("Smoke");
    // The position is copied, since stepping a frame changes the stored particle.
    const glm::vec3 before = smoke.Particles()[0].position;
    smoke.Object().GetTransform().SetPosition({50, 0, 0});
    t.Frames(1);
    // In one frame a particle drifts only a little by itself. If it followed its emitter it would
    // be about 50 units away.
    EXPECT_LT(glm::length(smoke.Particles()[0].position - before), 0.1f);
}

// Each call makes its own engine, so two runs share no scene or particle state.
std::vector<std::vector<Particle>> RunEffects(int frames) {
    RegisterParticleTypes();
    test::TestEngine t;
    const auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadScene("particles/effects.scene.json");
    EXPECT_FALSE(error);
    t.Frames(frames);
    std::vector<std::vector<Particle>> out;
    // The particles are copied out because the engine that holds them ends when this function
    // returns.
    for (const ParticleEffect* e : t.scene().FindSystem<ParticleSystem>()->Effects())
        out.emplace_back(e->Particles().begin(), e->Particles().end());
    return out;
}

TEST(ParticleEffect, SameSceneSameFramesSameParticles) {
    const auto a = RunEffects(20);
    const auto b = RunEffects(20);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        ASSERT_EQ(a[i].size(), b[i].size()) << i;
        // The bytes are compared without tolerance, effect by effect in the system's order. The
        // sizes are asserted first, since the length comes from the first run alone.
        EXPECT_EQ(std::memcmp(a[i].data(), b[i].data(), a[i].size() * sizeof(Particle)), 0) << i;
    }
}

TEST(ParticleEffect, BadSettingsNameTheirPath) {
    struct Case {
        const char* settings;
        const char* path; // under /objects/0/components/0/_settings
        // A fragment to be found in the error's description of what it expected, so the wording
        // around it is free to change.
        const char* expected;
    };
    // The path must lead to the smallest part that is wrong: the unknown key itself for "cuont",
    // but the whole burst when min is 3 and max is 1, as neither number is wrong alone. Among the
    // large values, 1e39 is beyond the float maximum of about 3.4e38, and 4294967297 is 2^32 + 1,
    // which would wrap to a harmless-looking 1 in 32 bits.
    const Case cases[] = {
        {R"({"shape": {"type": "Star"}})", "/shape/type", "\"Cone\""},
        {R"({"lifetime": [2, 1]})", "/lifetime", "min <= max"},
        {R"({"startSize": "big"})", "/startSize", "[min, max]"},
        {R"({"bursts": [{"time": 0, "cuont": 3}]})", "/bursts/0/cuont", "time, count"},
        {R"({"bursts": [{"time": 0, "min": 3, "max": 1}]})", "/bursts/0", "min <= max"},
        {R"({"colorOverLife": [[0, "#fff"]]})", "/colorOverLife/0/1", "colour"},
        {R"({"startColor": {"min": "#ffffff"}})", "/startColor", "\"max\""},
        {R"({"renderMode": "Mesh"})", "/renderMode", "\"StretchedBillboard\""},
        {R"({"speed": 3})", "/speed", "a particle setting"},
        // Values that would allocate without end, overflow, or turn the simulation into NaNs.
        {R"({"maxParticles": 2147483647})", "/maxParticles", "a count from 0 to 100000"},
        {R"({"emissionRate": 1e39})", "/emissionRate", "float range"},
        {R"({"lifetime": [0, 1e39]})", "/lifetime/1", "float range"},
        {R"({"colorOverLife": [[1e39, "#ffffff"]]})", "/colorOverLife/0/0", "float range"},
        {R"({"bursts": [{"time": 0, "count": 4294967297}]})", "/bursts/0/count", "a whole number from"},
    };
    RegisterParticleTypes();
    for (const Case& c : cases) {
        test::TestEngine t;
        // The settings are spliced in as the first component of the first object, which is why the
        // paths in the table can share one prefix.
        const std::string scene =
            std::string(
                R"({"objects": [{"name": "X", "components": [{"type": "ParticleEffect", "_settings": )") +
            c.settings + "}]}]}";
        const auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "s.json");
        // This has to stop the test, because the lines after it read through the error.
        ASSERT_TRUE(error) << c.settings;
        EXPECT_EQ(error->path, std::string("/objects/0/components/0/_settings") + c.path) << c.settings;
        EXPECT_NE(error->expected.find(c.expected), std::string::npos) << error->Message();
    }
}

TEST(ParticleEffect, SettingsOverridesChangeOnlyWhatTheyName) {
    RegisterParticleTypes();
    test::TestEngine t;
    const auto error = SceneLoader(t.scene(), t.engine.Assets())
                           .LoadSceneJson(Json::parse(R"({"objects": [
        {"name": "X", "components": [{"type": "ParticleEffect", "_playOnActivation": false, "_clock": "Real",
                                      "_settings": {"emissionRate": 3, "shape": {"radius": 0.25}}}]}]})"),
                                          "s.json");
    ASSERT_FALSE(error) << error->Message();
    ParticleEffect& e = *t.scene().FindObject("X")->Get<ParticleEffect>();
    const ParticleSystemSettings defaults;
    EXPECT_FLOAT_EQ(e.Settings().emissionRate, 3.0f);
    EXPECT_FLOAT_EQ(e.Settings().shape.radius, 0.25f);
    // Only the radius was given inside the shape, so type and angle must keep their defaults:
    // nested settings are merged and not replaced as a whole.
    EXPECT_EQ(e.Settings().shape.type, defaults.shape.type);
    EXPECT_FLOAT_EQ(e.Settings().shape.angle, defaults.shape.angle);
    EXPECT_FLOAT_EQ(e.Settings().duration, defaults.duration);
    EXPECT_EQ(e.Clock(), ParticleClock::Real);
    t.Frames(60);
    EXPECT_FALSE(e.IsPlaying()); // not played on activation
    e.Play();
    // At 3 per second, 61 frames give 3.05 and so three particles. With exactly 60, rounding in
    // the summed steps could end just short of the third.
    t.Frames(61); // a hair over a second of 1/60 steps
    EXPECT_EQ(e.Particles().size(), 3u);
}

} // namespace
} // namespace tl
