/*
 * Fills a card from its trap's catalogue entry and tracks whether it is locked, unlocked or fully
 * upgraded. Initialize comes first: it finds the button, stores the selector and clones one star
 * per price. InitUpgradeLevel then fills those stars, and a click marks the card used and passes
 * the trap's index to the selector.
 */
#include "screens/TrapCard.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "screens/CardsSelectorMenu.h"
#include "ui/CustomButton.h"
#include "ui/Icon.h"

#include <algorithm>

namespace tl {

void TrapCard::Reflect(TypeBuilder<TrapCard>& t) {
    t.Field("_cardBG", &TrapCard::_cardBG)
        .Required()
        .Field("_nameBG", &TrapCard::_nameBG)
        .Required()
        .Field("_iconBG", &TrapCard::_iconBG)
        .Required()
        .Field("_icon", &TrapCard::_icon)
        .Required()
        .Field("_orangeNameBackSprite", &TrapCard::_orangeNameBackSprite)
        .Field("_nameText", &TrapCard::_nameText)
        .Required()
        .Field("_descriptionText", &TrapCard::_descriptionText)
        .Required()
        .Field("_starTemplate", &TrapCard::_starTemplate)
        .Required()
        .Field("_starsParent", &TrapCard::_starsParent)
        .Required()
        .Method("OnCardClicked", &TrapCard::OnCardClicked);
}

const std::string& TrapCard::DescriptionText() const {
    return _descriptionText->GetText();
}

// A level equal to UnlockLevel already unlocks the card. Below it the state is left as it was.
void TrapCard::Initialize(CardsSelectorMenu& selector, int level) {
    _cardSelector = &selector;
    _button = Object().Get<CustomButton>();
    const TrapData& trap = SelectedTrap();
    if (level >= trap.UnlockLevel) SetCardState(ShopCardState::Unlocked);
    _nameText->SetText(trap.Name);
    _descriptionText->SetText(trap.Description);
    _icon->SetSprite(trap.TrapSprite);
    _iconBG->SetSprite(trap.TrapSpriteBG);

    if (!_stars.empty()) return; // a second initialization keeps the stars it made
    Icon* star = _starTemplate.Get();
    SceneObject* parent = _starsParent.Get();
    for (size_t i = 0; i < trap.StarsPrices.size(); ++i) {
        SceneObject* copy = GetScene().Clone(star->Object(), parent);
        // A failed clone ends the row early, and FullUpgradeLevel then counts just the stars that
        // were made.
        if (!copy) break;
        copy->SetName("Star" + std::to_string(i + 1));
        copy->SetActive(true); // the template itself may be authored switched off
        _stars.emplace_back(copy->Get<Icon>());
    }
}

// Going to sibling index 0 puts the card ahead of those enabled before it. The button is not
// touched, so the caller has to use SetInteractable as well.
void TrapCard::EnableCard() {
    Object().SetActive(true);
    GetTransform().SetSiblingIndex(0);
}

void TrapCard::SetInteractable(bool value) {
    if (CustomButton* button = _button.Get()) button->IsEnabled = value;
}

// Marked as used before the selector is called, so the selector already sees InUse as true.
void TrapCard::OnCardClicked() {
    _inUse = true;
    if (CardsSelectorMenu* selector = _cardSelector.Get()) selector->ApplySelectedTrap(TrapIndex(), *this);
}

// Must follow Initialize: without stars the full level is 0, and even level 0 would count as fully
// upgraded. With three stars, level 2 fills the first two, while level 5 sets the full look and is
// cut to 3, which keeps the index inside the star list.
void TrapCard::InitUpgradeLevel(int upgradeLevel) {
    if (upgradeLevel >= FullUpgradeLevel()) SetCardState(ShopCardState::FullyUpgraded);
    const int full = std::min(upgradeLevel, FullUpgradeLevel());
    for (int i = 0; i < full; ++i)
        if (Icon* star = _stars[static_cast<size_t>(i)].Get()) star->EnableFullSprite(true);
}

// Locked has no look of its own to apply, so that case just records the state.
void TrapCard::SetCardState(ShopCardState state) {
    switch (state) {
    case ShopCardState::FullyUpgraded:
        _cardBG->SetSprite(SelectedTrap().FullyUpgradedSprite);
        _nameBG->SetSprite(_orangeNameBackSprite);
        _iconBG->Object().SetActive(false);
        break;
    case ShopCardState::Unlocked:
        _icon->Object().SetActive(true);
        _starsParent->SetActive(true);
        break;
    default:
        break;
    }
    _state = state;
}

void TrapCard::OnSwitchOff() {
    SetInteractable(false);
    Object().SetActive(false);
}

} // namespace tl
