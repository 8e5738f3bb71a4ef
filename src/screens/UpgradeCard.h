#pragma once
// A card of the offer that applies one upgrade (size, speed, damage or enemy count) to the level.
// It counts how often it has been picked in this level and shows the level its next pick applies.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "screens/ICard.h"
#include "traps/UpgradeType.h"

#include <string>

namespace tl {

class CustomButton;
class Text;

class UpgradeCard : public Component, public ICard {
public:
    tl::UpgradeType UpgradeType() const { return _upgradeType; }
    int UpgradeLevel() const { return _upgradeLevel; }
    const std::string& LevelText() const;

    // ICard
    void EnableCard() override;
    void OnCardClicked() override;
    void SetInteractable(bool value) override;
    void Initialize(CardsSelectorMenu& selector, int level) override;
    std::string CardName() const override { return UpgradeTypeName(_upgradeType); }
    Component& CardComponent() override { return *this; }

    // A test level applied without an offer (levels run without the level loader).
    void ApplyTestUpgradeLevel(int level);

    static void Reflect(TypeBuilder<UpgradeCard>& t);

protected:
    void OnSwitchOff() override;

private:
    void ShowLevel(int level);

    Ref<Text> _name; // a fixed caption, never written
    Ref<Text> _level;
    std::string _levelTextPrefix = "LEVEL";
    tl::UpgradeType _upgradeType = tl::UpgradeType::Size;
    int _upgradeLevel = 0;

    Ref<CardsSelectorMenu> _cardSelector;
    Ref<CustomButton> _button;
};

} // namespace tl
