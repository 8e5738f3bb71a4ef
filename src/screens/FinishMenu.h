#pragma once
// The level's finish screen. Here: its star-point role. It sets the three star points up from the
// level table, shows their gauges at the first wave, takes a point for every escape and declares
// defeat when the last one goes. (The victory and defeat panels join it with the finish screen.)

#include "enemies/LevelData.h"
#include "platform/scene/Component.h"

namespace tl {

class ShredderStars;

class FinishMenu : public Component {
public:
    bool HasHP() const;
    void DealDamage();
    ShredderStars* Stars() const;

    static void Reflect(TypeBuilder<FinishMenu>& t) { t.Field("_levelsPreset", &FinishMenu::_levelsPreset); }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnEnemiesWaveStart();
    void OnLevelEnd();

    AssetRef<LevelDataPreset> _levelsPreset;
    Ref<ShredderStars> _shredderStars;
    bool _starsEnabled = false;
};

} // namespace tl
