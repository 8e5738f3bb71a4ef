#include "traps/Trap.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/AppearKinds.h"
#include "ui/GameSounds.h"

#include <cctype>

namespace tl {

void Trap::Reflect(TypeBuilder<Trap>& t) {
    t.Field("_hidePostOnEnable", &Trap::_hidePostOnEnable)
        .Field("_rotatePostOnRails", &Trap::_rotatePostOnRails)
        .Field("_lowerPost", &Trap::_lowerPost)
        .Field("_lowerPostDepth", &Trap::_lowerPostDepth)
        .Range(-3, 0)
        .Field("_appearer", &Trap::_appearer)
        .Required()
        .Field("_speedUpgradePreset", &Trap::_speedUpgradePreset)
        .Required()
        .Method("OnTrapAppeared", &Trap::OnTrapAppeared);
}

void Trap::Enable(bool fullyUpgraded) {
    _appearer->Enable(0.0f);
    _fullyUpgraded = fullyUpgraded;
}

void Trap::PlayAttackSound() {
    GameSounds* sounds = GameSounds::Instance();
    if (!sounds) return;
    if (_attackSound.empty()) {
        _attackSound = "attack_";
        for (char c : SelectedTrap().Name)
            _attackSound += c == ' ' ? '_' : char(std::tolower((unsigned char)c));
    }
    sounds->Play(_attackSound);
}

void Trap::Disable() {
    _appearer->Disable(0.0f);
}

void Trap::UpgradeDamage(int upgradeLevel) {
    Log::Info("{} damage upgraded", Object().Name());
}

const MinMaxUpgradesPreset& Trap::SpeedPreset() const {
    static const MinMaxUpgradesPreset flat; // 1 at every level
    return _speedUpgradePreset ? *_speedUpgradePreset : flat;
}

} // namespace tl
