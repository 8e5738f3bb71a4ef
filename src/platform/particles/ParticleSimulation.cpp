/*
 * Simulates one effect in a pool of fixed size whose first _count entries are the live particles.
 * Each update carries local-space particles along with the emitter, ages and moves the live ones,
 * then emits new ones for the time that passed. Emission places each particle where it would be at
 * the end of the step, so the result depends little on frame length. The random source belongs to
 * the caller, and changing the number or order of draws changes what a given seed produces.
 */
#include "platform/particles/ParticleSimulation.h"

#include "platform/math/Euler.h"

#include <algorithm>
#include <cmath>

namespace tl {

namespace {
constexpr float TWO_PI = 6.28318530717958647692f;
// Keeps the cycle above zero. With a looping duration of 0, the loop in Emit would end a cycle on
// each pass without using up any of the step, and would not finish.
constexpr float MIN_CYCLE = 0.01f;
} // namespace

ParticleSimulation::ParticleSimulation(ParticleSystemSettings settings) {
    SetSettings(std::move(settings));
}

// Applying settings is a full restart: emission is off and no particle survives, so the caller
// must Play again.
void ParticleSimulation::SetSettings(ParticleSystemSettings settings) {
    _settings = std::move(settings);
    // Settings made in code do not pass through the file reader, which insists on ascending times,
    // so the order is established here.
    std::sort(_settings.colorOverLife.keys.begin(), _settings.colorOverLife.keys.end(),
              [](const ColorGradient::Key& a, const ColorGradient::Key& b) { return a.time < b.time; });
    // The whole pool is allocated now and spawning only fills its slots. A negative maximum counts
    // as 0.
    _particles.assign(static_cast<size_t>(std::max(0, _settings.maxParticles)), Particle{});
    _count = 0;
    _emitting = false;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
    _hasLastPose = false;
}

void ParticleSimulation::Play() {
    // Playing while already emitting does not restart the cycle. After Stop it begins again at
    // time 0, and particles still alive are kept.
    if (_emitting) return;
    _emitting = true;
    _cycleTime = 0.0f;
    _emitCarry = 0.0f;
}

void ParticleSimulation::Stop() {
    _emitting = false;
}

void ParticleSimulation::Clear() {
    // Emission and cycle time are untouched, so an emitting effect goes on producing particles.
    _count = 0;
}

float ParticleSimulation::CycleLength() const {
    return std::max(_settings.duration, MIN_CYCLE);
}

void ParticleSimulation::Update(float dt, const ParticleEmitterPose& emitter, ParticleRandom& random) {
    // Done before the time test, so local particles stay attached to a moving emitter even while
    // the clock stands still.
    FollowEmitter(emitter);
    // Written as a negation so that a NaN step is turned away too.
    if (!(dt > 0.0f)) return;
    // Ageing comes first because Spawn already advances new particles to the end of the step; the
    // other order would move them twice.
    Age(dt);
    Emit(dt, emitter, random);
}

void ParticleSimulation::FollowEmitter(const ParticleEmitterPose& emitter) {
    if (_settings.simulationSpace == ParticleSpace::Local && _hasLastPose &&
        (emitter.position != _lastPose.position || emitter.rotation != _lastPose.rotation)) {
        // The rotation from the last pose to the new one, applied about the old emitter position.
        // With no turn and a move from x = 0 to x = 2, a particle at x = 1 lands at x = 3.
        const glm::quat turn = emitter.rotation * glm::inverse(_lastPose.rotation);
        for (size_t i = 0; i < _count; ++i) {
            Particle& p = _particles[i];
            p.position = emitter.position + turn * (p.position - _lastPose.position);
            p.velocity = turn * p.velocity;
        }
    }
    _lastPose = emitter;
    _hasLastPose = true;
}

void ParticleSimulation::Age(float dt) {
    const glm::vec3 gravity = -AXIS_UP * (GRAVITY * _settings.gravityModifier);
    size_t i = 0;
    while (i < _count) {
        Particle& p = _particles[i];
        p.age += dt;
        // The last live particle fills the gap, so removal is cheap but the order of particles is
        // not kept between steps.
        if (p.age >= p.lifetime) {
            p = _particles[--_count]; // the moved particle is aged on the next pass of this slot
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        ApplyOverLife(p);
        ++i;
    }
}

void ParticleSimulation::Emit(float dt, const ParticleEmitterPose& emitter, ParticleRandom& random) {
    const float cycle = CycleLength();
    const float rate = std::max(0.0f, _settings.emissionRate);
    float used = 0.0f; // of dt, before the current segment
    // Splits the step where a cycle ends. With a looping cycle of 1, a cycle time of 0.9 and a
    // step of 0.3, the first pass covers 0.9 to 1 and the second 0 to 0.2.
    while (_emitting && used < dt) {
        const float from = _cycleTime;
        const float to = std::min(from + (dt - used), cycle);
        const bool cycleEnds = to >= cycle;
        const bool includeEnd = cycleEnds && !_settings.looping;

        for (const ParticleBurst& b : _settings.bursts) {
            // A segment includes its start but not its end, so a burst on the border of two steps
            // fires once, in the later one. The final end of a non-looping effect has no later
            // segment and is therefore included.
            if (b.time < from || b.time > to || (b.time == to && !includeEnd)) continue;
            // Both ends can occur: for 5 to 10 the remainder of a division by 6 adds 0 to 5. Equal
            // counts use no random draw.
            int n = b.minCount;
            if (b.maxCount > b.minCount) // unsigned: max - min + 1 may not fit an int
                n += static_cast<int>(random.Next() % (static_cast<uint32_t>(b.maxCount) -
                                                       static_cast<uint32_t>(b.minCount) + 1u));
            // Time left in the step after the burst: with a step of 0.1 from cycle time 0.2, a
            // burst at 0.25 gives an age of 0.05.
            const float age = dt - (used + (b.time - from));
            // No more than the pool takes: a burst of millions costs no more than a full pool.
            n = static_cast<int>(
                std::min<size_t>(static_cast<size_t>(std::max(0, n)), _particles.size() - _count));
            for (int k = 0; k < n; ++k)
                Spawn(age, emitter, random);
        }

        if (rate > 0.0f) {
            const float carryBefore = _emitCarry;
            // In double: a huge rate must not overflow the count. Particles the pool has no room
            // for are dropped, not owed, so a full pool costs nothing per frame.
            const double owed = carryBefore + static_cast<double>(rate) * static_cast<double>(to - from);
            // The fraction waits for the next segment, so low rates still emit. At rate 10 with
            // 0.5 carried over, a segment of 0.1 owes 1.5: one particle now, 0.5 carried on.
            const double whole = std::floor(owed);
            _emitCarry = static_cast<float>(owed - whole);
            const int n = static_cast<int>(std::min(whole, static_cast<double>(_particles.size() - _count)));
            for (int k = 1; k <= n; ++k) {
                // The moment the running total reaches k. In the same example, (1 - 0.5) / 10 puts
                // the birth 0.05 after the segment's start.
                const float birth = (static_cast<float>(k) - carryBefore) / rate; // after `from`
                Spawn(std::max(0.0f, dt - (used + birth)), emitter, random);
            }
        }

        used += to - from;
        _cycleTime = to;
        if (cycleEnds) {
            if (_settings.looping)
                _cycleTime = 0.0f;
            else
                _emitting = false;
        }
        if (to == from && !cycleEnds) break; // dt too small to move the float time
    }
}

void ParticleSimulation::Spawn(float age, const ParticleEmitterPose& emitter, ParticleRandom& random) {
    if (_count == _particles.size()) return;

    glm::vec3 local(0.0f);
    glm::vec3 dir = AXIS_FORWARD;
    const ParticleShape& shape = _settings.shape;
    switch (shape.type) {
    case ParticleShapeType::Cone: {
        const float phi = TWO_PI * random.Value();
        // The square root spreads points evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area. The plain draw would crowd the centre.
        const float radial = std::sqrt(random.Value());
        const float r = shape.radius * radial;
        local = glm::vec3(r * std::cos(phi), r * std::sin(phi), 0.0f);
        // Points further out lean further out, so the spray widens like a cone from its base.
        const float lean = shape.radius > 0.0f ? radial : std::sqrt(random.Value());
        // The angle is measured from the axis to the edge: at 25, a rim particle leans 25 degrees
        // and a central one goes straight ahead. With no radius, the lean is drawn separately so
        // the spray still fills the cone.
        const float tilt = glm::radians(shape.angle) * lean;
        dir = glm::vec3(std::sin(tilt) * std::cos(phi), std::sin(tilt) * std::sin(phi), std::cos(tilt));
        break;
    }
    case ParticleShapeType::Sphere: {
        // Even draws of height and angle give directions spread evenly over the sphere, without
        // bunching at the poles.
        const float z = 2.0f * random.Value() - 1.0f;
        const float phi = TWO_PI * random.Value();
        const float s = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = glm::vec3(s * std::cos(phi), s * std::sin(phi), z);
        // The cube root does the same for volume: a draw of 0.125 gives half the radius, which
        // holds an eighth of the ball.
        local = dir * (shape.radius * std::cbrt(random.Value()));
        break;
    }
    case ParticleShapeType::Box: {
        const float x = random.Value() - 0.5f;
        const float y = random.Value() - 0.5f;
        const float z = random.Value() - 0.5f;
        local = glm::vec3(x, y, z) * shape.boxSize;
        break;
    }
    }

    Particle p;
    p.lifetime = random.Range(_settings.lifetime.min, _settings.lifetime.max);
    const float speed = random.Range(_settings.startSpeed.min, _settings.startSpeed.max);
    p.startSize = random.Range(_settings.startSize.min, _settings.startSize.max);
    p.startColor = glm::mix(_settings.startColor.min, _settings.startColor.max, random.Value());
    p.age = age;
    // Also turns away a lifetime of 0. The random draws are spent by now, so a rejected particle
    // still moves the sequence on.
    if (!(p.age < p.lifetime)) return; // born and gone within this step

    const glm::vec3 gravity = -AXIS_UP * (GRAVITY * _settings.gravityModifier);
    const glm::vec3 v0 = emitter.rotation * (dir * speed);
    // Exact motion under constant gravity since birth, so particles born at different moments of
    // one step are strung along the path instead of starting in a clump.
    p.position = emitter.position + emitter.rotation * local + v0 * age + 0.5f * gravity * age * age;
    p.velocity = v0 + gravity * age;
    ApplyOverLife(p);
    _particles[_count++] = p;
}

void ParticleSimulation::ApplyOverLife(Particle& p) const {
    // Fraction of life used: age 0.3 of 0.6 gives 0.5. Size and colour are worked out from the
    // starting values, so repeated calls do not compound.
    const float t = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
    const float sizeScale = _settings.sizeOverLife.Empty() ? 1.0f : _settings.sizeOverLife.Evaluate(t);
    p.size = p.startSize * sizeScale;
    p.color = p.startColor * _settings.colorOverLife.Evaluate(t);
}

} // namespace tl
