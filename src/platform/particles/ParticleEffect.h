#pragma once
// A particle effect on a scene object: its settings come from the data file ("_settings", see
// ParticleSettingsIO.h), it emits from the object's world pose, and ParticleSystem steps it in
// the frame's particle phase on game time or real time (a menu effect keeps moving while the
// game is paused at time scale 0).
//
// Switching the object (or the component) on plays it when `_playOnActivation` is set; switching
// it off stops it and removes its particles at once. With `_switchOffWhenDone` the effect
// switches its own object off in the step in which it has finished: emission over and the last
// particle gone (a looping effect finishes only after Stop).

#include "platform/particles/ParticleSettingsIO.h"
#include "platform/particles/ParticleSimulation.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>
#include <span>

namespace tl {

class SceneObject;

enum class ParticleClock : uint8_t { Game, Real };

template <> struct EnumNames<ParticleClock> {
    static constexpr std::array<std::pair<const char*, ParticleClock>, 2> values{
        {{"Game", ParticleClock::Game}, {"Real", ParticleClock::Real}}};
};

class ParticleEffect : public Component {
public:
    static void Reflect(TypeBuilder<ParticleEffect>& t);

    // Playback.
    void Play();
    void Stop();
    void Clear();
    // Emitting, or particles still alive.
    bool IsPlaying() const { return _simulation && _simulation->IsAlive(); }
    bool IsEmitting() const { return _simulation && _simulation->IsEmitting(); }

    // Clocks.
    ParticleClock Clock() const { return _clock; }
    void SetClock(ParticleClock clock) { _clock = clock; }
    // Sets the clock of every ParticleEffect in the subtree of `root`, switched-off ones included.
    static void SetClockInSubtree(SceneObject& root, ParticleClock clock);

    // Settings.
    const ParticleSystemSettings& Settings() const { return _settings; }
    // Replaces the settings; a running effect starts over (stopped and cleared, then played if it was).
    void SetSettings(ParticleSystemSettings settings);
    float StretchLength() const { return _settings.lengthScale; }
    void SetStretchLength(float lengthScale);
    bool SwitchOffWhenDone() const { return _switchOffWhenDone; }
    void SetSwitchOffWhenDone(bool on) { _switchOffWhenDone = on; }
    bool PlayOnActivation() const { return _playOnActivation; }
    void SetPlayOnActivation(bool on) { _playOnActivation = on; }

    // For the renderer: the live particles in world space, read in place.
    std::span<const Particle> Particles() const;
    ParticleRenderMode RenderMode() const { return _settings.renderMode; }

    // Called by ParticleSystem in the particle phase.
    void Step(float gameDt, float realDt);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class ParticleSystem;

    ParticleSimulation& Simulation();
    ParticleEmitterPose EmitterPose() const;

    ParticleSystemSettings _settings;
    bool _playOnActivation = true;
    ParticleClock _clock = ParticleClock::Game;
    bool _switchOffWhenDone = false;
    uint64_t _seed = 0; // 0: the scene's particle system hands out one

    std::unique_ptr<ParticleSimulation> _simulation;
    ParticleRandom _random;
    bool _seeded = false;
    bool _wasAlive = false;
    size_t _systemIndex = SIZE_MAX;
};

} // namespace tl
