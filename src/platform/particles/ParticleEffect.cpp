/*
 * Ties a particle simulation to the life of a scene object. Switching on seeds the random source,
 * registers with the scene's ParticleSystem and may start playback; each step then feeds the
 * simulation the chosen clock and the object's current pose. Switching off unregisters and empties
 * it. The flag _wasAlive carries the state from one step to the next, so that the end of an effect
 * is noticed once.
 */
#include "platform/particles/ParticleEffect.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

#include <vector>

namespace tl {

void ParticleEffect::Reflect(TypeBuilder<ParticleEffect>& t) {
    t.Field("_settings", &ParticleEffect::_settings)
        .Field("_playOnActivation", &ParticleEffect::_playOnActivation)
        .Field("_clock", &ParticleEffect::_clock)
        .Field("_switchOffWhenDone", &ParticleEffect::_switchOffWhenDone)
        .Field("_seed", &ParticleEffect::_seed)
        .Method("Play", &ParticleEffect::Play)
        .Method("Stop", &ParticleEffect::Stop)
        .Method("Clear", &ParticleEffect::Clear);
}

ParticleSimulation& ParticleEffect::Simulation() {
    // Built on the first Play or Step, so an effect that is never used allocates no pool. Stop,
    // Clear and the queries test the pointer instead of coming through here.
    if (!_simulation) _simulation = std::make_unique<ParticleSimulation>(_settings);
    return *_simulation;
}

void ParticleEffect::Play() {
    Simulation().Play();
    // Set at once, not in the next step, so an effect that finishes within its very first step
    // still counts as having run and can switch its object off.
    _wasAlive = true;
}

void ParticleEffect::Stop() {
    if (_simulation) _simulation->Stop();
}

void ParticleEffect::Clear() {
    if (_simulation) _simulation->Clear();
}

void ParticleEffect::SetClockInSubtree(SceneObject& root, ParticleClock clock) {
    // Walked in place, switched-off objects too: pooled effects call it for every use.
    for (const auto& c : root.Components())
        if (auto* e = dynamic_cast<ParticleEffect*>(c.get())) e->SetClock(clock);
    for (Transform* child : root.GetTransform().Children())
        SetClockInSubtree(child->Object(), clock);
}

void ParticleEffect::SetSettings(ParticleSystemSettings settings) {
    _settings = std::move(settings);
    if (!_simulation) return;
    // Must be read first: applying the settings stops emission and empties the pool. An effect
    // that had stopped but still showed particles loses them and is not restarted.
    const bool wasEmitting = _simulation->IsEmitting();
    _simulation->SetSettings(_settings);
    if (wasEmitting) _simulation->Play();
}

// Only the renderer reads the length, from here: the running simulation need not change.
void ParticleEffect::SetStretchLength(float lengthScale) {
    _settings.lengthScale = lengthScale;
}

std::span<const Particle> ParticleEffect::Particles() const {
    if (!_simulation) return {};
    return _simulation->Particles();
}

ParticleEmitterPose ParticleEffect::EmitterPose() const {
    const Transform& t = Object().GetTransform();
    return ParticleEmitterPose{t.Position(), t.Rotation()};
}

void ParticleEffect::OnSwitchOn() {
    ParticleSystem& system = GetScene().System<ParticleSystem>();
    // Seeded once per component, so switching it off and on continues the random sequence instead
    // of repeating the same particles.
    if (!_seeded) {
        _random.Seed(_seed != 0 ? _seed : system.NextSeed());
        _seeded = true;
    }
    system.Add(*this);
    if (_playOnActivation) Play();
}

void ParticleEffect::OnSwitchOff() {
    GetScene().System<ParticleSystem>().Remove(*this);
    if (_simulation) {
        // Both calls are needed: Clear removes only particles, and a simulation left emitting
        // would make the next Play return early without restarting its cycle.
        _simulation->Stop();
        _simulation->Clear();
    }
    _wasAlive = false;
}

void ParticleEffect::Step(float gameDt, float realDt) {
    ParticleSimulation& sim = Simulation();
    sim.Update(_clock == ParticleClock::Real ? realDt : gameDt, EmitterPose(), _random);
    const bool alive = sim.IsAlive();
    // Only the change from alive to finished counts, so an effect that is switched on but not yet
    // played keeps its object active.
    if (_switchOffWhenDone && _wasAlive && !alive) {
        _wasAlive = false;
        Object().SetActive(false);
        return;
    }
    _wasAlive = alive;
}

} // namespace tl
