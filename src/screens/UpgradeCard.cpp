/*
 * Counts the picks of one upgrade and hands the new count to the card selector. The stored level
 * is the one already applied, while the label shows one more. Initialize has to run before clicks
 * or SetInteractable can take effect, because it fills the references they use.
 */
#include "screens/UpgradeCard.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "screens/CardsSelectorMenu.h"
#include "ui/CustomButton.h"

namespace tl {

void UpgradeCard::Reflect(TypeBuilder<UpgradeCard>& t) {
    t.Field("_name", &UpgradeCard::_name)
        .Field("_level", &UpgradeCard::_level)
        .Field("_levelTextPrefix", &UpgradeCard::_levelTextPrefix)
        .Field("_upgradeType", &UpgradeCard::_upgradeType)
        .Method("OnCardClicked", &UpgradeCard::OnCardClicked);
}

const std::string& UpgradeCard::LevelText() const {
    // Static, so the reference returned when there is no label stays valid after the call.
    static const std::string none;
    const Text* level = _level.Get();
    return level ? level->GetText() : none;
}

void UpgradeCard::Initialize(CardsSelectorMenu& selector, int) {
    _cardSelector = &selector;
    _button = Object().Get<CustomButton>();
    ShowLevel(_upgradeLevel + 1);
}

void UpgradeCard::EnableCard() {
    Object().SetActive(true);
    GetTransform().SetSiblingIndex(0);
}

void UpgradeCard::SetInteractable(bool value) {
    if (CustomButton* button = _button.Get()) button->IsEnabled = value;
}

void UpgradeCard::OnCardClicked() {
    // From level 0 with 1 on the label, a click applies level 1 and then shows 2.
    _upgradeLevel += 1;
    if (CardsSelectorMenu* selector = _cardSelector.Get())
        selector->ApplySelectedUpgrade(_upgradeType, _upgradeLevel);
    ShowLevel(_upgradeLevel + 1);
}

void UpgradeCard::ApplyTestUpgradeLevel(int level) {
    _upgradeLevel = level;
    ShowLevel(level + 1);
}

void UpgradeCard::ShowLevel(int level) {
    if (Text* text = _level.Get()) text->SetText(_levelTextPrefix + " " + std::to_string(level));
}

void UpgradeCard::OnSwitchOff() {
    // EnableCard does not undo this; the button needs its own SetInteractable(true).
    SetInteractable(false);
    Object().SetActive(false);
}

} // namespace tl
