#pragma once
// A card of the offer that stands for one trap kind of the catalogue. It unlocks by level number
// when the level starts, takes the shop's upgrade level as full stars (and the fully upgraded
// look once every star is bought), and can be picked once per level. Its line says what the trap
// does.

#include "screens/ICard.h"
#include "screens/ShopCardState.h"
#include "traps/TrapInfo.h"

#include <vector>

namespace tl {

class CustomButton;
class Icon;
class Image;
class Text;

class TrapCard : public TrapInfo, public ICard {
public:
    bool InUse() const { return _inUse; }
    ShopCardState State() const { return _state; }
    bool Unlocked() const {
        return _state == ShopCardState::Unlocked || _state == ShopCardState::FullyUpgraded;
    }
    int FullUpgradeLevel() const { return static_cast<int>(_stars.size()); }
    const TrapData& Data() const { return SelectedTrap(); }
    const std::vector<Ref<Icon>>& Stars() const { return _stars; }
    const std::string& DescriptionText() const;

    // ICard
    void EnableCard() override;
    void OnCardClicked() override;
    void SetInteractable(bool value) override;
    void Initialize(CardsSelectorMenu& selector, int level) override;
    std::string CardName() const override { return SelectedTrap().Name; }
    Component& CardComponent() override { return *this; }

    // The shop's upgrade level of this trap kind.
    void InitUpgradeLevel(int upgradeLevel);
    void SetCardState(ShopCardState state);

    static void Reflect(TypeBuilder<TrapCard>& t);

protected:
    // A hidden panel or a card switched off leaves the card off and inert until the next offer.
    void OnSwitchOff() override;

private:
    Ref<Image> _cardBG;
    Ref<Image> _nameBG;
    Ref<Image> _iconBG;
    Ref<Image> _icon;
    std::string _orangeNameBackSprite;
    Ref<Text> _nameText;
    Ref<Text> _descriptionText;
    Ref<Icon> _starTemplate;
    Ref<SceneObject> _starsParent;

    std::vector<Ref<Icon>> _stars;
    // Both set by Initialize, when the offer takes the card in.
    Ref<CardsSelectorMenu> _cardSelector;
    Ref<CustomButton> _button;
    bool _inUse = false;
    ShopCardState _state = ShopCardState::Locked;
};

} // namespace tl
