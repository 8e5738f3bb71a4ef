#pragma once
// A card of the offer that applies one upgrade (size, speed, damage or enemy count) to the level.
// It counts how often it has been picked in this level and shows the level its next pick applies,
// and its line says what that pick does, in numbers taken from the upgrade's own data: the size
// curve, the speed curves of the traps on the posts, the enemy-count upgrade.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "screens/ICard.h"
#include "traps/UpgradeType.h"

#include <string>

namespace tl {

class CustomButton;
class Text;
struct MinMaxUpgradesPreset;

class UpgradeCard : public Component, public ICard {
public:
    tl::UpgradeType UpgradeType() const { return _upgradeType; }
    int UpgradeLevel() const { return _upgradeLevel; }
    const std::string& LevelText() const;
    const std::string& DescriptionText() const;

    // ICard
    void EnableCard() override;
    void OnCardClicked() override;
    void SetInteractable(bool value) override;
    void Initialize(CardsSelectorMenu& selector, int level) override;
    std::string CardName() const override { return UpgradeTypeName(_upgradeType); }
    Component& CardComponent() override { return *this; }

    // A test level applied without an offer (levels run without the level loader).
    void ApplyTestUpgradeLevel(int level);

    // The lines, from the data. How much faster a trap acts after the speed pick from `level` to
    // level + 1, in percent of its pace now: a curve that stays at or below 1 multiplies the
    // waits of the attack cycle (less wait, more attacks), any other multiplies the speed. (The
    // poo trap adds each level's steps to the speed it has reached, so it gains at least this.)
    static int SpeedGainPercent(const MinMaxUpgradesPreset& curve, int level);
    // How much bigger the size pick from `level` makes the traps, in percent of their size now.
    static int SizeGainPercent(const MinMaxUpgradesPreset& curve, int level);
    static std::string SizeLine(int gainPercent);
    static std::string SpeedLine(int leastGainPercent, int mostGainPercent);
    static std::string EnemyCountLine(int additionalEnemies);

    static void Reflect(TypeBuilder<UpgradeCard>& t);

protected:
    void OnSwitchOff() override;

private:
    void ShowLevel(int level);
    // The line of the next pick, from the level's data as it is now.
    void ShowDescription();

    Ref<Text> _name; // a fixed caption, never written
    Ref<Text> _level;
    Ref<Text> _descriptionText;
    std::string _levelTextPrefix = "LEVEL";
    tl::UpgradeType _upgradeType = tl::UpgradeType::Size;
    int _upgradeLevel = 0;

    // Both set by Initialize, when the offer takes the card in.
    Ref<CardsSelectorMenu> _cardSelector;
    Ref<CustomButton> _button;
};

} // namespace tl
