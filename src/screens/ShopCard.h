#pragma once
// One card of the shop: a trap kind of the catalogue, locked, on its way to unlocking (with the
// share of the way done), unlocked, or fully upgraded. An unlocked card sells the trap's stars one
// by one at the catalogue's prices through its upgrade button, which shows only while the wallet
// covers the price. The carousel enlarges the current card through Upscale and Unscale. Its line
// says when a locked trap unlocks, and what the stars left buy: once every star is bought, the
// trap is placed in its fully upgraded form.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "screens/ShopCardState.h"
#include "traps/TrapData.h"

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tl {

class AppearController;
class CustomButton;
class Icon;
class Image;
class SceneObject;
class ShopMenu;
class SwipeSelector;
class Text;
class WalletController;

class ShopCard : public Component {
public:
    ShopCard();
    ~ShopCard() override;

    int UpgradePrice() const { return _upgradePrice; }
    int TrapIndex() const { return _trapIndex; }
    ShopCardState State() const { return _state; }
    int UpgradeLevel() const { return _currentUpgradeLevel; }
    int FullUpgradeLevel() const { return _data.FullUpgradeLevel(); }
    const TrapData& Data() const { return _data; }
    const std::vector<Ref<Icon>>& Stars() const { return _stars; }
    CustomButton* Button() const;
    const std::string& LineText() const;
    // The line of a card in `state` with `upgradeLevel` stars bought.
    static std::string Line(const TrapData& data, ShopCardState state, int upgradeLevel);
    bool ButtonEnabled() const;

    void Initialize(const TrapData& data, int trapIndex, int upgradeLevel, ShopMenu* menu,
                    SwipeSelector* selector, WalletController* wallet);
    void OnCardClicked(); // the card's tap
    void OnUpgradeTrap(); // the upgrade button
    void SetCardState(ShopCardState state);
    void SetUnlockProgress(float value);
    void Upgrade();
    void UpdateButtonStatus(bool instant);

    void Upscale(float finalScaleMult);
    void Upscale(float finalScaleMult, float duration, const EasingCurve& curve);
    void Unscale();
    void Unscale(float duration, const EasingCurve& curve);

    static void Reflect(TypeBuilder<ShopCard>& t);

protected:
    void OnSwitchOff() override;

private:
    Routine Scaling(glm::vec3 finalScale, float duration, const EasingCurve* curve);
    void ApplyFullUpgradeLook();
    void ShowLine();
    int Balance() const;

    Ref<SceneObject> _scalableElement;
    Ref<SceneObject> _lockIcon;
    Ref<SceneObject> _lockCover;
    Ref<Image> _cardBG;
    Ref<Image> _nameBG;
    Ref<Image> _iconBG;
    Ref<Image> _icon;
    std::string _orangeNameBackSprite;
    Ref<Text> _nameText;
    Ref<Text> _percentsText;
    Ref<Text> _lineText;
    Ref<Icon> _starTemplate;
    Ref<SceneObject> _starsParent;
    Ref<SceneObject> _buttonLockCover;
    Ref<AppearController> _buttonAppearer;
    Ref<CustomButton> _button;
    Ref<Text> _buttonPriceText;

    int _upgradePrice = 0;
    int _trapIndex = 0;
    ShopCardState _state = ShopCardState::Locked;
    int _currentUpgradeLevel = 0;
    std::vector<Ref<Icon>> _stars;
    // Given by Initialize when the shop makes the card from its template; none on the template.
    Ref<ShopMenu> _menu;
    Ref<SwipeSelector> _selector;
    Ref<WalletController> _wallet;
    TrapData _data;
    glm::vec3 _defaultScale{1.0f, 1.0f, 1.0f};
    std::unique_ptr<CustomCoroutine<glm::vec3, float, const EasingCurve*>> _upscaling;
    std::unique_ptr<CustomCoroutine<glm::vec3, float, const EasingCurve*>> _unscaling;
};

} // namespace tl
