/*
 * Steps ParticleSimulation by hand, without an engine or a scene, so that a test picks the exact
 * step lengths and can work out counts, ages and positions on paper. A test prepares settings,
 * builds a simulation and a seeded random source, calls Play, and then passes step, emitter pose
 * and random source to Update before reading the particles. Apart from the same-seed test, the
 * settings start from Quiet, which removes the randomness and movement a test does not ask for.
 * Steps are mainly powers of two, which floats hold exactly, so that edges such as a burst on a
 * step boundary fall where the test says.
 */
#include "platform/particles/ParticleSimulation.h"

#include "platform/math/Euler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace tl {
namespace {

// Long-lived, still particles and no rate: tests switch on what they look at.
ParticleSystemSettings Quiet() {
    // Zero radius and angle make the shape a point that emits straight along +Z, and a lifetime of
    // 100 s outlasts the tests that do not set their own. Looping keeps its default, which the
    // test of bursts in each cycle relies on.
    ParticleSystemSettings s;
    s.emissionRate = 0.0f;
    s.lifetime = ParticleRange::Constant(100.0f);
    s.startSpeed = ParticleRange::Constant(0.0f);
    s.duration = 1.0f;
    s.shape.radius = 0.0f;
    s.shape.angle = 0.0f;
    return s;
}

void Advance(ParticleSimulation& sim, float seconds, float step, ParticleRandom& random,
             const ParticleEmitterPose& pose = {}) {
    // Rounded rather than truncated, so a quotient that lands just below a whole number does not
    // lose its last step.
    const int steps = static_cast<int>(std::lround(seconds / step));
    for (int i = 0; i < steps; ++i)
        sim.Update(step, pose, random);
}

TEST(ParticleSimulation, RateEmitsItsCountWhateverTheStep) {
    // 8 per second for 2 s gives 16, whether as one particle in each of 16 steps or as 16 in a
    // single step. The ten-second duration keeps the whole run inside one cycle.
    for (float step : {0.125f, 0.25f, 0.5f, 2.0f}) {
        ParticleSystemSettings s = Quiet();
        s.emissionRate = 8.0f;
        s.duration = 10.0f;
        ParticleSimulation sim(s);
        ParticleRandom random(1);
        sim.Play();
        Advance(sim, 2.0f, step, random);
        EXPECT_EQ(sim.Count(), 16u) << step;
    }
}

TEST(ParticleSimulation, EmissionInsideAStepIsSpreadOverIt) {
    ParticleSystemSettings s = Quiet();
    s.emissionRate = 4.0f;
    s.startSpeed = ParticleRange::Constant(1.0f);
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    sim.Update(1.0f, {}, random); // born at 0.25, 0.5, 0.75, 1.0
    ASSERT_EQ(sim.Count(), 4u);
    // Summing the ages avoids relying on the order of the particles in the array.
    float ages = 0.0f;
    for (const Particle& p : sim.Particles()) {
        ages += p.age;
        EXPECT_NEAR(p.position.z, p.age, 1e-5f); // moved for its own age along the cone's +Z
    }
    EXPECT_NEAR(ages, 0.75f + 0.5f + 0.25f + 0.0f, 1e-5f);
}

TEST(ParticleSimulation, BurstsFireEachCycle) {
    ParticleSystemSettings s = Quiet();
    // Each burst is a time in the cycle followed by the smallest and largest count; equal counts
    // leave nothing to chance.
    s.bursts = {{0.0f, 5, 5}, {0.5f, 3, 3}};
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    struct Step {
        float dt;
        size_t count;
    };
    // A step fires the bursts in [start, end): the one at 0.5 waits for the step that starts there.
    const Step steps[] = {{0.25f, 5}, {0.25f, 5}, {0.5f, 8}, {0.25f, 13}, {0.5f, 16}};
    // Traced through the one-second cycle: 0 to 0.25 fires 5, 0.25 to 0.5 nothing, 0.5 to 1 adds 3
    // for 8. The next cycle adds 5 for 13, and its step from 0.25 to 0.75 adds 3 for 16.
    for (const Step& st : steps) {
        sim.Update(st.dt, {}, random);
        EXPECT_EQ(sim.Count(), st.count) << "at cycle time " << sim.CycleTime();
    }
}

TEST(ParticleSimulation, BurstCountsStayInTheirRange) {
    ParticleSystemSettings s = Quiet();
    s.bursts = {{0.0f, 2, 4}};
    s.looping = false;
    // Indexed by the particle count, 0 to 4. The upper bound is asserted before the array is
    // written, so a count that is too large ends the test instead of writing past the end.
    bool seen[5] = {};
    for (uint64_t seed = 0; seed < 64; ++seed) {
        ParticleSimulation sim(s);
        ParticleRandom random(seed);
        sim.Play();
        sim.Update(0.1f, {}, random);
        ASSERT_GE(sim.Count(), 2u);
        ASSERT_LE(sim.Count(), 4u);
        seen[sim.Count()] = true;
    }
    // Both ends of the range must occur, not only the values between them. The seeds are fixed, so
    // the result does not vary from run to run.
    EXPECT_TRUE(seen[2] && seen[3] && seen[4]);
}

TEST(ParticleSimulation, OneShotEndsItsCycleWithTheBurstAtItsEnd) {
    ParticleSystemSettings s = Quiet();
    s.looping = false;
    s.bursts = {{1.0f, 4, 4}};
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    Advance(sim, 0.75f, 0.25f, random);
    EXPECT_EQ(sim.Count(), 0u);
    EXPECT_TRUE(sim.IsEmitting());
    // This step runs from 0.75 past the end of the cycle at 1.0. A looping effect would carry on
    // into the next cycle; a one-shot has none, so a burst placed exactly at the end must still
    // fire here. Emission then stops, while the four long-lived particles keep the effect alive.
    sim.Update(0.5f, {}, random);
    EXPECT_EQ(sim.Count(), 4u);
    EXPECT_FALSE(sim.IsEmitting());
    EXPECT_TRUE(sim.IsAlive());
}

TEST(ParticleSimulation, MaxParticlesCapsTheArray) {
    ParticleSystemSettings s = Quiet();
    s.emissionRate = 1000.0f;
    s.maxParticles = 50;
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    // The first step alone owes 1000 * 0.125 = 125 particles, so the cap of 50 is met at once and
    // must hold for the other seven.
    Advance(sim, 1.0f, 0.125f, random);
    EXPECT_EQ(sim.Count(), 50u);
    // The storage must not have grown beyond the cap either.
    EXPECT_EQ(sim.Capacity(), 50u);
}

// The largest rate and burst the data can hold fill the pool and no more; the count they owe
// is never held in an int (it would overflow) nor kept for later frames.
TEST(ParticleSimulation, HugeRatesAndBurstsOnlyFillThePool) {
    ParticleSystemSettings s = Quiet();
    s.emissionRate = 3.0e38f;
    s.bursts = {{0.5f, 0, 2147483647}};
    s.maxParticles = 64;
    // 0.05 s is three frames, so the pool keeps turning over during the test. The count is checked
    // after each update, which means places freed by deaths must be filled again within the same
    // Update.
    s.lifetime = ParticleRange::Constant(0.05f);
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    for (int frame = 0; frame < 120; ++frame) {
        sim.Update(1.0f / 60.0f, {}, random);
        ASSERT_EQ(sim.Count(), 64u) << frame; // particles die every few frames and are replaced
    }
}

TEST(ParticleSimulation, StopLetsLiveParticlesFinish) {
    ParticleSystemSettings s = Quiet();
    s.emissionRate = 8.0f;
    s.lifetime = ParticleRange::Constant(1.0f);
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    // With 8 per second and a one-second life, births and deaths balance after the first second.
    Advance(sim, 2.0f, 0.125f, random);
    const size_t live = sim.Count();
    EXPECT_GT(live, 0u);
    sim.Stop();
    EXPECT_FALSE(sim.IsEmitting());
    EXPECT_TRUE(sim.IsAlive());
    Advance(sim, 0.5f, 0.125f, random);
    EXPECT_GT(sim.Count(), 0u);
    EXPECT_LT(sim.Count(), live);
    // One second after the stop even the last particle, born at the moment of stopping, has
    // reached age 1.0. An age equal to the lifetime therefore already counts as dead.
    Advance(sim, 0.5f, 0.125f, random);
    EXPECT_EQ(sim.Count(), 0u);
    EXPECT_FALSE(sim.IsAlive());
}

TEST(ParticleSimulation, ClearEmptiesAtOnceAndEmissionGoesOn) {
    ParticleSystemSettings s = Quiet();
    s.emissionRate = 8.0f;
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    sim.Update(1.0f, {}, random);
    sim.Clear();
    EXPECT_EQ(sim.Count(), 0u);
    EXPECT_TRUE(sim.IsEmitting());
    // Half a second at 8 per second gives 4: clearing neither stops emission nor brings back any
    // of the removed particles.
    sim.Update(0.5f, {}, random);
    EXPECT_EQ(sim.Count(), 4u);
}

TEST(ParticleSimulation, PlayRestartsOnlyAStoppedEffect) {
    ParticleSystemSettings s = Quiet();
    s.bursts = {{0.0f, 1, 1}};
    s.duration = 10.0f;
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    sim.Update(0.5f, {}, random);
    sim.Play(); // already emitting: the cycle goes on, no second burst
    sim.Update(0.5f, {}, random);
    EXPECT_EQ(sim.Count(), 1u);
    // A restart by the second Play would show 0.5 here, and a second burst would have made the
    // count 2.
    EXPECT_FLOAT_EQ(sim.CycleTime(), 1.0f);
    sim.Stop();
    sim.Play();
    sim.Update(0.5f, {}, random);
    // Play after Stop begins a new cycle, so the burst at 0 fires again; the particle from before
    // the stop is still there, which makes two.
    EXPECT_EQ(sim.Count(), 2u);
}

TEST(ParticleSimulation, SameSeedSameParticles) {
    // Starts from the defaults and gives real ranges to burst count, lifetime, speed, size and
    // colour, so that many random draws have to repeat, not just one.
    ParticleSystemSettings s;
    s.emissionRate = 60.0f;
    s.bursts = {{0.2f, 5, 20}};
    s.lifetime = {0.5f, 2.0f};
    s.startSpeed = {1.0f, 4.0f};
    s.startSize = {0.1f, 0.3f};
    s.startColor = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    s.gravityModifier = 0.5f;
    s.shape.type = ParticleShapeType::Sphere;
    auto run = [&](uint64_t seed) {
        ParticleSimulation sim(s);
        ParticleRandom random(seed);
        sim.Play();
        for (int i = 0; i < 120; ++i) {
            // The emitter moves and turns a little on each step, so the pose has to enter the
            // result in the same way in both runs.
            const ParticleEmitterPose pose{{0.1f * static_cast<float>(i), 0, 0},
                                           EulerToQuat({0, 3.0f * i, 0})};
            sim.Update(1.0f / 60.0f, pose, random);
        }
        return std::vector<Particle>(sim.Particles().begin(), sim.Particles().end());
    };
    const auto a = run(7);
    const auto b = run(7);
    const auto c = run(8);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_GT(a.size(), 0u);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Particle)), 0);
    // The size comparison comes first and short-circuits, so memcmp only runs on arrays of equal
    // length.
    EXPECT_TRUE(a.size() != c.size() || std::memcmp(a.data(), c.data(), a.size() * sizeof(Particle)) != 0);
}

TEST(ParticleSimulation, LocalSpaceCarriesParticlesWithTheEmitter) {
    struct Case {
        ParticleSpace space;
        glm::vec3 expected;
    };
    // One particle emitted 1 unit ahead of the emitter (box shape offset along +Z), then the
    // emitter moves 10 along X and turns a quarter to the right.
    const Case cases[] = {{ParticleSpace::Local, {11, 0, 0}}, {ParticleSpace::World, {0, 0, 1}}};
    for (const Case& c : cases) {
        ParticleSystemSettings s = Quiet();
        s.simulationSpace = c.space;
        s.shape.type = ParticleShapeType::Box;
        s.shape.boxSize = glm::vec3(0.0f);
        s.startSpeed = ParticleRange::Constant(1.0f);
        s.bursts = {{0.0f, 1, 1}};
        s.looping = false;
        ParticleSimulation sim(s);
        ParticleRandom random(1);
        sim.Play();
        sim.Update(1.0f, {}, random); // born at 0, moved 1 along +Z
        // The step is nearly zero: it brings in the new pose while the particle itself moves only
        // a millionth of a unit. In local space the particle sits at (0, 0, 1); the quarter turn
        // takes +Z to +X, and the move adds 10, giving (11, 0, 0). In world space it stays at (0,
        // 0, 1).
        sim.Update(1e-6f, {{10, 0, 0}, EulerToQuat({0, 90, 0})}, random);
        ASSERT_EQ(sim.Count(), 1u);
        const Particle& p = sim.Particles()[0];
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p.position[i], c.expected[i], 1e-4f) << i;
        // Particles report world velocity as well, so in local space the direction turns with the
        // emitter.
        const glm::vec3 velocity = c.space == ParticleSpace::Local ? glm::vec3(1, 0, 0) : glm::vec3(0, 0, 1);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(p.velocity[i], velocity[i], 1e-4f) << i;
    }
}

TEST(ParticleSimulation, GravityPullsDownByItsModifier) {
    ParticleSystemSettings s = Quiet();
    s.gravityModifier = 2.0f;
    s.bursts = {{0.0f, 1, 1}};
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    Advance(sim, 1.0f, 1.0f / 64.0f, random);
    ASSERT_EQ(sim.Count(), 1u);
    // Gravity is constant, so the stepwise speed is exact up to rounding, whereas the position
    // carries an error of GRAVITY / 64 from the step length and needs the wider tolerance.
    EXPECT_NEAR(sim.Particles()[0].velocity.y, -2.0f * ParticleSimulation::GRAVITY, 1e-3f);
    EXPECT_NEAR(sim.Particles()[0].position.y, -ParticleSimulation::GRAVITY, 0.2f); // ½·g·2·t², Euler steps
}

TEST(ParticleSimulation, ShapesEmitWhereTheySay) {
    struct Case {
        const char* name;
        // Given as type, angle in degrees, radius and box size; the fields a shape does not use
        // are left at zero.
        ParticleShape shape;
        glm::quat rotation;
        std::function<bool(const Particle&)> ok;
    };
    // glm takes w first, so this is the identity rotation.
    const glm::quat none(1, 0, 0, 0);
    const Case cases[] = {
        {"cone without angle: disk at the base, straight ahead",
         {ParticleShapeType::Cone, 0.0f, 1.0f, {}},
         none,
         [](const Particle& p) {
             return std::hypot(p.position.x, p.position.y) <= 1.0f + 1e-4f && p.velocity.z > 0.9999f;
         }},
        {"cone from a point: inside its angle",
         {ParticleShapeType::Cone, 30.0f, 0.0f, {}},
         none,
         [](const Particle& p) { return p.velocity.z >= std::cos(glm::radians(30.0f)) - 1e-5f; }},
        {"sphere: inside, moving outward",
         {ParticleShapeType::Sphere, 0.0f, 2.0f, {}},
         none,
         [](const Particle& p) {
             const float r = glm::length(p.position);
             // Near the centre the outward direction is undefined, and p.position / r would divide
             // by almost zero. The r < 1e-3 test comes first and skips that division.
             return r <= 2.0f + 1e-3f && std::abs(glm::length(p.velocity) - 1.0f) < 1e-4f &&
                    (r < 1e-3f || glm::dot(p.position / r, p.velocity) > 0.999f);
         }},
        {"box: inside its extents, forward",
         {ParticleShapeType::Box, 0.0f, 0.0f, {2, 4, 6}},
         none,
         [](const Particle& p) {
             // The box size is the full length of its sides, so 2 x 4 x 6 allows 1, 2 and 3 to
             // either side of the centre. Only z gets a margin, because the particles have already
             // moved forward a little.
             return std::abs(p.position.x) <= 1.0f && std::abs(p.position.y) <= 2.0f &&
                    std::abs(p.position.z) <= 3.0f + 1e-3f && p.velocity.z > 0.9999f;
         }},
        {"box on a turned emitter: forward is the emitter's",
         {ParticleShapeType::Box, 0.0f, 0.0f, {0, 0, 0}},
         EulerToQuat({0, 90, 0}),
         [](const Particle& p) { return p.velocity.x > 0.9999f; }},
    };
    for (const Case& c : cases) {
        ParticleSystemSettings s = Quiet();
        s.shape = c.shape;
        s.startSpeed = ParticleRange::Constant(1.0f);
        s.bursts = {{0.0f, 300, 300}};
        ParticleSimulation sim(s);
        ParticleRandom random(3);
        sim.Play();
        // A step of 1e-5 is enough to fire the burst but moves the particles hardly at all, so
        // they are still practically where the shape placed them.
        sim.Update(1e-5f, {{0, 0, 0}, c.rotation}, random);
        ASSERT_EQ(sim.Count(), 300u) << c.name;
        // Counted and checked once, so a broken shape gives one failure instead of up to 300.
        int bad = 0;
        for (const Particle& p : sim.Particles())
            bad += c.ok(p) ? 0 : 1;
        EXPECT_EQ(bad, 0) << c.name;
    }
}

TEST(ParticleSimulation, ColourAndSizeFollowTheirCurvesOverLife) {
    ParticleSystemSettings s = Quiet();
    s.lifetime = ParticleRange::Constant(2.0f);
    s.startColor = ParticleColorRange::Constant({0.5f, 1, 1, 1});
    s.startSize = ParticleRange::Constant(4.0f);
    s.colorOverLife.keys = {{1.0f, {1, 0, 0, 0}}, {0.0f, {1, 1, 1, 1}}}; // sorted on load
    s.sizeOverLife = EasingCurve({{0, 1, -1, -1}, {1, 0, -1, -1}});
    s.bursts = {{0.0f, 1, 1}};
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    Advance(sim, 1.0f, 0.25f, random);
    ASSERT_EQ(sim.Count(), 1u);
    // At age 1 of 2 the particle is halfway through its life. The colour over life is then (1,
    // 0.5, 0.5, 0.5), and multiplied by the start colour its red becomes 0.5. The size is 4 * 0.5
    // = 2.
    const Particle& p = sim.Particles()[0];
    EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.g, 0.5f, 1e-5f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
    EXPECT_NEAR(p.size, 2.0f, 1e-5f);
}

TEST(ParticleSimulation, StartValuesComeFromTheirRanges) {
    ParticleSystemSettings s = Quiet();
    s.lifetime = {50.0f, 60.0f};
    s.startSize = {0.5f, 1.5f};
    s.startColor = {{1, 0, 0, 1}, {0, 0, 1, 1}};
    s.bursts = {{0.0f, 200, 200}};
    ParticleSimulation sim(s);
    ParticleRandom random(5);
    sim.Play();
    sim.Update(0.01f, {}, random);
    // Both start outside the range on the far side, so the first particle replaces them.
    float minSize = 10.0f, maxSize = 0.0f;
    for (const Particle& p : sim.Particles()) {
        EXPECT_GE(p.lifetime, 50.0f);
        EXPECT_LE(p.lifetime, 60.0f);
        // One draw must set the whole colour: at a fraction t red is 1 - t and blue is t. Separate
        // draws per channel would break the sum.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f); // on the line between the two colours
        minSize = std::min(minSize, p.size);
        maxSize = std::max(maxSize, p.size);
    }
    EXPECT_GE(minSize, 0.5f);
    EXPECT_LE(maxSize, 1.5f);
    // The range is 1.0 wide, so 200 particles have to spread over more than four fifths of it.
    EXPECT_GT(maxSize - minSize, 0.8f);
}

TEST(ParticleSimulation, ZeroStepNeitherAgesNorEmits) {
    ParticleSystemSettings s = Quiet();
    s.emissionRate = 100.0f;
    s.bursts = {{0.0f, 3, 3}};
    ParticleSimulation sim(s);
    ParticleRandom random(1);
    sim.Play();
    // A step from 0 to 0 covers no time, so even the burst at 0 does not fire. It must not be lost
    // either: the next step fires it. That step owes only 100 * 0.001 = 0.1 of a particle from the
    // rate, so the count is exactly 3.
    sim.Update(0.0f, {}, random);
    EXPECT_EQ(sim.Count(), 0u);
    sim.Update(0.001f, {}, random);
    EXPECT_EQ(sim.Count(), 3u);
    const float age = sim.Particles()[0].age;
    sim.Update(0.0f, {}, random);
    EXPECT_EQ(sim.Particles()[0].age, age);
}

} // namespace
} // namespace tl
