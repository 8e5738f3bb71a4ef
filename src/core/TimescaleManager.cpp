/*
 * Keeps three things apart: the speed chosen by key, an optional held speed that overrides it, and
 * the pause that overrides both. Each change updates its own state and then sets the engine's
 * scale from what is in force, so lifting one layer brings back the one beneath.
 */
#include "core/TimescaleManager.h"

#include "platform/scene/Engine.h"

namespace tl {

void TimescaleManager::Reflect(TypeBuilder<TimescaleManager>& t) {
    t.Field("_paused", &TimescaleManager::_paused)
        .Min(0)
        .Field("_slowed", &TimescaleManager::_slowed)
        .Min(0)
        .Field("_defaultSpeed", &TimescaleManager::_defaultSpeed)
        .Min(0)
        .Field("_accelerated", &TimescaleManager::_accelerated)
        .Min(0)
        .Field("_maxSpeed", &TimescaleManager::_maxSpeed)
        .Min(0)
        .Method("Pause", &TimescaleManager::Pause)
        .Method("Unpause", &TimescaleManager::Unpause);
}

void TimescaleManager::SetTimeScale(float scale) {
    GetEngine().Time().SetTimeScale(scale);
}

void TimescaleManager::OnCreate() {
    SetInstance(this);
    _currentSpeed = _defaultSpeed;
    SetTimeScale(_defaultSpeed);
    _isPaused = false;
}

void TimescaleManager::Pause() {
    // The chosen and held speeds are left alone, which is what lets Unpause restore them.
    SetTimeScale(_paused);
    _isPaused = true;
}

void TimescaleManager::Unpause() {
    SetTimeScale(RunningScale());
    _isPaused = false;
}

void TimescaleManager::HoldSpeed(float scale) {
    _held = true;
    // A negative scale is taken as 0.
    _heldScale = scale < 0.0f ? 0.0f : scale;
    if (!_isPaused) SetTimeScale(_heldScale);
}

void TimescaleManager::ReleaseSpeed() {
    _held = false;
    if (!_isPaused) SetTimeScale(RunningScale());
}

void TimescaleManager::OnFrame() {
    const InputState& input = GetEngine().Input();
    // Keys are recorded even during a pause or a hold and take effect afterwards: with 0.2 held,
    // key 4 sets the chosen speed to _maxSpeed, which applies on release. If several are down, the
    // lowest number wins.
    if (input.KeyHeld(Key::Num1))
        _currentSpeed = _slowed;
    else if (input.KeyHeld(Key::Num2))
        _currentSpeed = _defaultSpeed;
    else if (input.KeyHeld(Key::Num3))
        _currentSpeed = _accelerated;
    else if (input.KeyHeld(Key::Num4))
        _currentSpeed = _maxSpeed;
    if (!_isPaused) SetTimeScale(RunningScale());
}

} // namespace tl
