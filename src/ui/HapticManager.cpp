/*
 * Tap impacts go straight to the haptics service, while enemy hits pass through the Cooldowning
 * coroutine, whose running state is the gate.
 */
#include "ui/HapticManager.h"

#include "platform/outside/Platform.h"

namespace tl {

void HapticManager::OnCreate() {
    SetInstance(this);
    _cooldowning = std::make_unique<CustomCoroutine<>>(*this, [this] { return Cooldowning(); });
}

const HapticSettings& HapticManager::Settings() const {
    static const HapticSettings defaults;
    return _settings ? *_settings : defaults;
}

void HapticManager::Play(VibroImpact impact) {
    switch (impact) {
    case VibroImpact::EnemyTap:
        Platform::Current().GetHaptics().Play(Settings().EnemyTapImpact);
        break;
    case VibroImpact::TrapTap:
        Platform::Current().GetHaptics().Play(Settings().TrapTapImpact);
        break;
    case VibroImpact::EnemyHitted:
        // A hit during the cool-down is dropped, not queued: with 0.05 s, hits at 0, 0.02 and 0.04
        // s give one pulse.
        if (!_cooldowning->IsProcessing()) _cooldowning->Start();
        break;
    }
}

Routine HapticManager::Cooldowning() {
    Platform::Current().GetHaptics().Play(Settings().EnemyHittedImpact);
    co_await GameSeconds{_enemyHitImpactCooldown};
}

} // namespace tl
