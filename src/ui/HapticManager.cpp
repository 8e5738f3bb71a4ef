#include "ui/HapticManager.h"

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
        Haptics::Current().Play(Settings().EnemyTapImpact);
        break;
    case VibroImpact::TrapTap:
        Haptics::Current().Play(Settings().TrapTapImpact);
        break;
    case VibroImpact::EnemyHitted:
        if (!_cooldowning->IsProcessing()) _cooldowning->Start();
        break;
    }
}

Routine HapticManager::Cooldowning() {
    Haptics::Current().Play(Settings().EnemyHittedImpact);
    co_await GameSeconds{_enemyHitImpactCooldown};
}

} // namespace tl
