/*
 * Times a coil's discharges: on appearing, the trap hands the chain settings to its controller and
 * starts an endless routine that searches, discharges and waits. The controller does the striking
 * and jumping, while this class decides when it fires and how far it reaches.
 */
#include "traps/kinds/TeslaTrap.h"

#include "platform/scene/SceneObject.h"
#include "traps/TrapsManager.h"
#include "traps/kinds/TeslaDischargeController.h"

namespace tl {

void TeslaTrap::Reflect(TypeBuilder<TeslaTrap>& t) {
    t.Field("_dischargeController", &TeslaTrap::_dischargeController)
        .Required()
        .Field("_reloadingTime", &TeslaTrap::_reloadingTime)
        .Min(0)
        .Field("_dischargeRadius", &TeslaTrap::_dischargeRadius)
        .Min(0)
        .Field("_chainLength", &TeslaTrap::_chainLength)
        .Min(0)
        .Field("_chainRadius", &TeslaTrap::_chainRadius)
        .Min(0)
        .Field("_chainDelay", &TeslaTrap::_chainDelay)
        .Min(0)
        .Field("_upgradeModel", &TeslaTrap::_upgradeModel)
        .Required()
        .Field("_extraChainLength", &TeslaTrap::_extraChainLength)
        .Min(0);
}

// Worked out on each call, so a new trap scale counts from the next search; a radius of 5 at a
// scale of 0.5 reaches 2.5.
float TeslaTrap::ScaledDischargeRadius() const {
    return _dischargeRadius * TrapsManager::ScaleMult();
}

void TeslaTrap::UpgradeSpeed(int upgradeLevel) {
    _delayMult = SpeedPreset().Shrinking(upgradeLevel);
}

void TeslaTrap::OnTrapAppeared() {
    Initialize();
    StartRoutine(Discharging());
}

// Has to come before the routine starts, as the first discharge may follow at once. The form is
// read only here: a chain of 4 with 2 extra is handed over as 6.
void TeslaTrap::Initialize() {
    int chain = _chainLength;
    if (_fullyUpgraded) {
        _upgradeModel->SetActive(true);
        chain += _extraChainLength;
    }
    _dischargeController->Initialize(chain, _chainRadius, _chainDelay);
}

// With nobody in range the coil looks again every frame and does not start its recharge.
Routine TeslaTrap::Discharging() {
    for (;;) {
        TeslaDischargeController& coil = *_dischargeController;
        const glm::vec3 origin = coil.GetTransform().Position();
        if (coil.SearchEnemies(origin, ScaledDischargeRadius()) == 0) {
            // Gives the frame back before looking again; without this wait the loop would never
            // return while nobody is in range.
            co_await NextFrame{};
            continue;
        }
        coil.Discharge(ScaledDischargeRadius());
        PlayAttackSound();
        co_await GameSeconds{_reloadingTime * _delayMult};
    }
}

} // namespace tl
