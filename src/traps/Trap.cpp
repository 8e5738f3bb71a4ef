/*
 * Holds what the trap kinds share: showing and hiding through the appear controller, the attack
 * sound and the speed curve. Sound and curve are looked up through SelectedTrap at each use, so
 * they follow the current catalogue index.
 */
#include "traps/Trap.h"

#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"
#include "ui/AppearKinds.h"
#include "ui/GameSounds.h"

namespace tl {

void Trap::Reflect(TypeBuilder<Trap>& t) {
    t.Field("_hidePostOnEnable", &Trap::_hidePostOnEnable)
        .Field("_rotatePostOnRails", &Trap::_rotatePostOnRails)
        .Field("_lowerPost", &Trap::_lowerPost)
        .Field("_lowerPostDepth", &Trap::_lowerPostDepth)
        .Range(-3, 0)
        .Field("_appearer", &Trap::_appearer)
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
    const std::string& sound = SelectedTrap().Sound;
    // A missing catalogue entry arrives here as an empty one, so it is as silent as an entry
    // without a sound.
    if (!sound.empty()) sounds->Play(sound);
}

void Trap::Disable() {
    _appearer->Disable(0.0f);
}

void Trap::UpgradeDamage(int upgradeLevel) {
    Log::Info("{} damage upgraded", Object().Name());
}

const MinMaxUpgradesPreset& Trap::SpeedPreset() const {
    // Static because the method returns a reference, which must outlive the call.
    static const MinMaxUpgradesPreset flat; // 1 at every level
    const AssetRef<MinMaxUpgradesPreset>& curve = SelectedTrap().SpeedUpgradePreset;
    return curve ? *curve : flat;
}

} // namespace tl
