#pragma once
// The CPU side of one particle effect: emits particles by rate and bursts from its shape, moves
// them under gravity, colours and sizes them over their life, and retires them when they expire.
// Particles live in a fixed-capacity array (Settings().maxParticles), always in world space, so
// a renderer reads them as they are. In local simulation space the simulation carries the live
// particles along with the emitter's motion between updates.
//
// Emission runs in cycles of `duration` seconds from Play. A looping effect starts the next
// cycle (bursts again); a non-looping one stops emitting after one cycle. Emission inside an
// update is spread over it: each particle starts aged by the part of the step after its birth.
// A burst fires when the cycle time reaches it ([start, end) of each step; a non-looping
// effect's last step includes the cycle's end). Cycles shorter than 10 ms count as 10 ms.

#include "platform/particles/ParticleRandom.h"
#include "platform/particles/ParticleSystemSettings.h"

#include <glm/gtc/quaternion.hpp>

#include <span>
#include <vector>

namespace tl {

struct Particle {
    glm::vec3 position{0.0f}; // world space
    glm::vec3 velocity{0.0f}; // world space, units per second
    float size = 1.0f;
    Color color = COLOR_WHITE;
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = COLOR_WHITE;
};

// Where the emitter is in the world when an update runs.
struct ParticleEmitterPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ParticleSimulation {
public:
    static constexpr float GRAVITY = 9.81f;

    explicit ParticleSimulation(ParticleSystemSettings settings = {});

    // Replaces the settings: stops, clears, and sizes the particle array (the only allocation).
    void SetSettings(ParticleSystemSettings settings);
    const ParticleSystemSettings& Settings() const { return _settings; }

    // Starts emitting from the beginning of a cycle; does nothing while already emitting.
    void Play();
    // Stops emitting; live particles live out their lifetimes.
    void Stop();
    // Removes every live particle at once (emission carries on if it was running).
    void Clear();

    void Update(float dt, const ParticleEmitterPose& emitter, ParticleRandom& random);

    bool IsEmitting() const { return _emitting; }
    // Emitting, or particles left.
    bool IsAlive() const { return _emitting || _count > 0; }
    float CycleTime() const { return _cycleTime; }

    std::span<const Particle> Particles() const { return {_particles.data(), _count}; }
    size_t Count() const { return _count; }
    size_t Capacity() const { return _particles.size(); }

private:
    void FollowEmitter(const ParticleEmitterPose& emitter);
    void Age(float dt);
    void Emit(float dt, const ParticleEmitterPose& emitter, ParticleRandom& random);
    void Spawn(float age, const ParticleEmitterPose& emitter, ParticleRandom& random);
    void ApplyOverLife(Particle& p) const;
    float CycleLength() const;

    ParticleSystemSettings _settings;
    std::vector<Particle> _particles; // [0, _count) live
    size_t _count = 0;
    bool _emitting = false;
    float _cycleTime = 0.0f;
    float _emitCarry = 0.0f; // fraction of a particle owed by the rate
    bool _hasLastPose = false;
    ParticleEmitterPose _lastPose;
};

} // namespace tl
