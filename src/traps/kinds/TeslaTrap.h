#pragma once
// A coil that waits until an enemy comes within its discharge radius, then discharges through its
// controller (a bolt that burns the closest enemy and jumps on) and recharges. It has no collider.
// A speed upgrade shortens the recharge. The fully upgraded form shows an extra model and its
// lightning jumps more often.

#include "traps/Trap.h"

namespace tl {

class SceneObject;
class TeslaDischargeController;

class TeslaTrap : public Trap {
public:
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;

    float DelayMult() const { return _delayMult; }
    float ScaledDischargeRadius() const;
    TeslaDischargeController& Controller() const { return *_dischargeController; }

    static void Reflect(TypeBuilder<TeslaTrap>& t);

private:
    void Initialize();
    Routine Discharging();

    Ref<TeslaDischargeController> _dischargeController;
    float _reloadingTime = 2.0f;
    float _dischargeRadius = 5.0f;
    int _chainLength = 4;
    float _chainRadius = 3.0f;
    float _chainDelay = 0.1f;
    Ref<SceneObject> _upgradeModel;
    int _extraChainLength = 0;
    float _delayMult = 1.0f;
};

} // namespace tl
