/*
 * Spins a saw's handle and blade in two stages: a routine raises the two current speeds from 0
 * along a curve, and OnFrame turns the parts by whatever those speeds are at the moment. The
 * speeds are the only link between the two, so OnFrame needs no knowledge of the spin-up. The
 * upgrade multiplier is kept apart from them and applied per frame.
 */
#include "traps/kinds/SawTrap.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/KindMotion.h"

#include <cmath>

namespace tl {

namespace {
constexpr float FULL_TURN = 360.0f;
}

void SawTrap::Reflect(TypeBuilder<SawTrap>& t) {
    t.Field("_sawHandle", &SawTrap::_sawHandle)
        .Required()
        .Field("_sawHandleRotationSpeed", &SawTrap::_sawHandleRotationSpeed)
        .Field("_sawBlade", &SawTrap::_sawBlade)
        .Required()
        .Field("_sawBladeRotationSpeed", &SawTrap::_sawBladeRotationSpeed)
        .Field("_accelerationDuration", &SawTrap::_accelerationDuration)
        .Min(0)
        .Field("_accelerationCurve", &SawTrap::_accelerationCurve)
        .Field("_extraSaw", &SawTrap::_extraSaw)
        .Required()
        .Field("_extraSawBlade", &SawTrap::_extraSawBlade)
        .Required();
}

void SawTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (fullyUpgraded) _extraSaw->SetActive(true);
}

void SawTrap::UpgradeSpeed(int upgradeLevel) {
    // Replaces the multiplier with one worked out from the level, so earlier calls leave nothing
    // behind.
    _speedMult = SpeedPreset().Growing(upgradeLevel);
}

void SawTrap::OnTrapAppeared() {
    StartRoutine(Accelerating());
}

// The whirr sounds as the blades spin up, then once per full turn of the handle.
Routine SawTrap::Accelerating() {
    float elapsed = 0.0f;
    co_await NextFrame{};
    PlayAttackSound();
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, _accelerationDuration);
        // The clamp keeps a curve that overshoots from driving the parts past full speed or
        // backwards.
        const float k = glm::clamp(_accelerationCurve.Evaluate(r), 0.0f, 1.0f);
        _currentSawHandleSpeed = k * _sawHandleRotationSpeed;
        _currentSawBladeSpeed = k * _sawBladeRotationSpeed;
        if (r >= 1.0f) break;
        co_await NextFrame{};
    }
    // Sets the exact full speeds, even if the curve does not end at 1.
    _currentSawHandleSpeed = _sawHandleRotationSpeed;
    _currentSawBladeSpeed = _sawBladeRotationSpeed;
}

// Before the spin-up both speeds are 0: the saw stands still while its model scales up.
void SawTrap::OnFrame() {
    // Scaling the time step instead of the stored speeds lets an upgrade act during the spin-up
    // too, and brings the sound round sooner.
    const float dt = GetEngine().Time().Delta() * _speedMult;
    if (_currentSawHandleSpeed == 0.0f && _currentSawBladeSpeed == 0.0f) return;
    _sawHandle->GetTransform().Rotate({0.0f, _currentSawHandleSpeed * dt, 0.0f});
    // The absolute value makes a handle with a negative speed count its turns as well.
    _handleTurnSinceSound += std::abs(_currentSawHandleSpeed * dt);
    if (_handleTurnSinceSound >= FULL_TURN) {
        // Keeps the remainder so the sound does not drift from the rotation: 364 degrees leaves 4
        // towards the next turn.
        _handleTurnSinceSound = std::fmod(_handleTurnSinceSound, FULL_TURN);
        PlayAttackSound();
    }
    _sawBlade->GetTransform().Rotate({0.0f, _currentSawBladeSpeed * dt, 0.0f});
    if (_fullyUpgraded) _extraSawBlade->GetTransform().Rotate({0.0f, _currentSawBladeSpeed * dt, 0.0f});
}

} // namespace tl
