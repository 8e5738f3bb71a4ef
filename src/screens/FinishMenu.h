#pragma once
// The level's finish screen. It holds the three star points (set up from the level table, shown
// at the first wave, one taken per escape, defeat when the last goes) and shows the end of the
// level: the victory panel (a title for the stars kept, the panel's stars, the reward and the
// unlock progress of the next trap kind) or the defeat panel (a reduced reward). Claiming credits
// the reward, flies the money to the wallet and loads the next level (the same one after a defeat).

#include "core/CustomCoroutine.h"
#include "enemies/LevelData.h"
#include "platform/math/EasingCurve.h"
#include "traps/TrapsDataPreset.h"
#include "ui/MenuElement.h"

#include <cstdint>
#include <memory>
#include <string>

namespace tl {

class FinishStar;
class IdleScaler;
class Image;
class MoneyPuller;
class SceneObject;
class Shredder;
class ShredderStars;
class Text;
class UIElement;
class UiRect;
class WalletController;

class FinishMenu : public Component {
public:
    bool HasHP() const;
    void DealDamage();
    ShredderStars* Stars() const;

    // Claims the reward and loads the next level scene; a second call does nothing.
    void NextLevel();

    // The title and the reward of a victory, from the star points left.
    struct Rating {
        int stars = 0; // 3, 2, 1, or 0 when no star point is left
        int32_t reward = 0;
    };
    static Rating RateVictory(int star1HP, int star2HP, int star3HP, int32_t reward);
    static int32_t DefeatReward(int32_t reward);

    // What the unlock-progress card shows after level `levelPlayed`.
    struct UnlockProgress {
        bool hidden = false; // every trap kind is unlocked for the next level
        int trapIndex = -1;  // the next trap kind, -1 when no pair matched
        float startValue = 0.0f;
        float finalValue = 0.0f;
        bool unlocking = false;
    };
    static UnlockProgress ComputeUnlockProgress(const TrapsDataPreset& traps, int levelPlayed);

    // The panel's button a player can press now (claim or restart), or nullptr while none is.
    const UiRect* ButtonToPress() const;
    int32_t Reward() const { return _reward; }
    bool Claimed() const { return _claimed; }

    static void Reflect(TypeBuilder<FinishMenu>& t);
    // Every panel element has its appear controller.
    std::optional<LoadProblem> CheckLoaded() const override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnEnemiesWaveStart();
    void OnVictory();
    void OnDefeat();
    void OnEnemyEscaped() { DealDamage(); }
    void ShowUnlockProgress();
    void SetCardFill(float fill);
    Routine CardFilling(float startValue, float finalValue, bool unlocking);
    Routine Loading();

    AssetRef<LevelDataPreset> _levelsPreset;
    AssetRef<TrapsDataPreset> _trapsPreset;
    Ref<WalletController> _wallet;
    Ref<MoneyPuller> _moneyPuller;
    MenuElement _claimButtonElement;
    MenuElement _restartButtonElement;
    MenuElement _blackoutElement;
    MenuElement _titleElement;
    MenuElement _shineElement;
    MenuElement _cardElement;
    MenuElement _rewardElement;
    Ref<Text> _rewardText;
    Ref<Image> _titleImg;
    std::string _title3StarSprite;
    std::string _title2StarSprite;
    std::string _title1StarSprite;
    std::string _titleDefeatSprite;
    Ref<Text> _cardPercentsText;
    Ref<AppearController> _percentsAppearer;
    Ref<SceneObject> _card;
    Ref<Image> _cardIconBG;
    Ref<Text> _cardNameText; // the next trap's name
    Ref<Image> _cardIcon;
    Ref<IdleScaler> _iconIdleScaler;
    float _cardFillDuration = 1.0f;
    EasingCurve _cardFillCurve;
    float _starsDelay = 0.0f;
    Ref<UIElement> _menuStarsAppearer;
    Ref<FinishStar> _menuStar1;
    Ref<FinishStar> _menuStar2;
    Ref<FinishStar> _menuStar3;

    // Looked up in the scene at start: a level may have no shredder.
    Ref<ShredderStars> _shredderStars;
    Ref<Shredder> _shredder;
    int32_t _reward = 0;
    int _levelPlayed = 1; // taken at start: the victory advances the saved level
    bool _starsEnabled = false;
    bool _shown = false;
    bool _claimed = false;
    std::unique_ptr<CustomCoroutine<float, float, bool>> _cardFilling;
};

} // namespace tl
