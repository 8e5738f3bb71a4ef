/*
 * Callers reach the manager through Instance() and name an occasion; Play picks the preset for it
 * from Settings(). The two tap occasions keep no state, and only the enemy hit depends on
 * `_cooldowning`, which OnCreate makes, so OnCreate has to run before the first hit is reported.
 */
#pragma once
// Short vibrations for three occasions, through the haptics service. The enemy-death pulse has a
// cool-down on game time so that a burst of kills does not become one long buzz.

#include "core/CustomCoroutine.h"
#include "core/SceneInstance.h"
#include "platform/outside/Haptics.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tl {

enum class VibroImpact { EnemyTap = 0, EnemyHitted = 1, TrapTap = 2 };

// Pairs each preset with its text name. The array size is written by hand: a larger size than the
// list would leave entries with a null name, a smaller one does not compile.
template <> struct EnumNames<HapticPreset> {
    static constexpr std::array<std::pair<const char*, HapticPreset>, 10> values{{
        {"None", HapticPreset::None},
        {"Selection", HapticPreset::Selection},
        {"Success", HapticPreset::Success},
        {"Warning", HapticPreset::Warning},
        {"Failure", HapticPreset::Failure},
        {"LightImpact", HapticPreset::LightImpact},
        {"MediumImpact", HapticPreset::MediumImpact},
        {"HeavyImpact", HapticPreset::HeavyImpact},
        {"RigidImpact", HapticPreset::RigidImpact},
        {"SoftImpact", HapticPreset::SoftImpact},
    }};
};

// The initial values here also serve as the fallback that Settings() returns when the manager has
// no settings asset.
struct HapticSettings {
    HapticPreset EnemyTapImpact = HapticPreset::LightImpact;
    HapticPreset EnemyHittedImpact = HapticPreset::SoftImpact;
    HapticPreset TrapTapImpact = HapticPreset::MediumImpact;

    static void Reflect(TypeBuilder<HapticSettings>& t) {
        t.Field("EnemyTapImpact", &HapticSettings::EnemyTapImpact)
            .Field("EnemyHittedImpact", &HapticSettings::EnemyHittedImpact)
            .Field("TrapTapImpact", &HapticSettings::TrapTapImpact);
    }
};

class HapticManager : public Component, public SceneInstance<HapticManager> {
public:
    using SceneInstance::Instance;

    void Play(VibroImpact impact);

    static void Reflect(TypeBuilder<HapticManager>& t) {
        t.Field("_settings", &HapticManager::_settings)
            .Required()
            .Field("_enemyHitImpactCooldown", &HapticManager::_enemyHitImpactCooldown)
            .Min(0);
    }

protected:
    void OnCreate() override;

private:
    // Plays the pulse first and then waits, so the first hit of a burst is felt at once.
    Routine Cooldowning();
    const HapticSettings& Settings() const;

    AssetRef<HapticSettings> _settings;
    // In seconds of game time, counted from the pulse that was played.
    float _enemyHitImpactCooldown = 0.05f;
    std::unique_ptr<CustomCoroutine<>> _cooldowning;
};

} // namespace tl
