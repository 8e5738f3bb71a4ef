#pragma once
// Owns the game speed (the engine's global time scale): frozen between waves, restored at the
// next wave start, and chosen among four speeds with the keys 1-4.

#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class TimescaleManager : public Component, public SceneInstance<TimescaleManager> {
public:
    using SceneInstance::Instance;

    bool Paused() const { return _isPaused; }
    void Pause();
    void Unpause();
    float CurrentSpeed() const { return _currentSpeed; }
    // Holds the game at `scale` in place of the chosen speed until released (a tutorial's slow
    // motion); a pause still freezes it, and the unpause comes back to the held scale.
    void HoldSpeed(float scale);
    void ReleaseSpeed();
    bool SpeedHeld() const { return _held; }
    // Sets the time scale this manager stands for now (after something else changed it).
    void Apply() { SetTimeScale(_isPaused ? _paused : RunningScale()); }

    static void Reflect(TypeBuilder<TimescaleManager>& t);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetTimeScale(float scale);
    float RunningScale() const { return _held ? _heldScale : _currentSpeed; }

    bool _isPaused = false;
    float _paused = 0.0f;
    float _slowed = 0.3f;
    float _defaultSpeed = 1.0f;
    float _accelerated = 1.5f;
    float _maxSpeed = 3.0f;
    float _currentSpeed = 1.0f;
    bool _held = false;
    float _heldScale = 1.0f;
};

} // namespace tl
