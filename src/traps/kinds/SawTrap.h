#pragma once
// A saw whose arm and blade spin without pause after a short spin-up; its blade's collider is live
// all the time and slices through the hit handler beside it. A speed upgrade spins both faster.
// The fully upgraded form adds a second saw.

#include "platform/math/EasingCurve.h"
#include "traps/Trap.h"

namespace tl {

class SceneObject;

class SawTrap : public Trap {
public:
    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;

    float CurrentHandleSpeed() const { return _currentSawHandleSpeed; }
    float CurrentBladeSpeed() const { return _currentSawBladeSpeed; }
    float SpeedMult() const { return _speedMult; }

    static void Reflect(TypeBuilder<SawTrap>& t);

protected:
    void OnFrame() override;

private:
    Routine Accelerating();

    Ref<SceneObject> _sawHandle;
    float _sawHandleRotationSpeed = 3.0f;
    Ref<SceneObject> _sawBlade;
    float _sawBladeRotationSpeed = 8.0f;
    float _accelerationDuration = 1.0f;
    EasingCurve _accelerationCurve = EasingCurve::Linear();
    Ref<SceneObject> _extraSaw;
    Ref<SceneObject> _extraSawBlade;

    float _currentSawHandleSpeed = 0.0f;
    float _currentSawBladeSpeed = 0.0f;
    float _speedMult = 1.0f;
    float _handleTurnSinceSound = 0.0f; // degrees the handle turned since its last whirr
};

} // namespace tl
