/*
 * Shows one upgrade as a card and reports its picks. The card's own pick count drives it: a click
 * raises the count, hands the type and new level to the selector, then rewrites the level caption
 * and the description for the pick after that. The description is built from live scene data, so
 * it is recomputed when the card is initialized, enabled or picked. Initialize has to run before
 * clicks reach the selector or SetInteractable has an effect.
 */
#include "screens/UpgradeCard.h"

#include "enemies/LevelData.h"
#include "enemies/SpawnersManager.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "screens/CardsSelectorMenu.h"
#include "traps/MinMaxUpgradesPreset.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"
#include "ui/CustomButton.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace tl {

void UpgradeCard::Reflect(TypeBuilder<UpgradeCard>& t) {
    t.Field("_name", &UpgradeCard::_name)
        .Required()
        .Field("_level", &UpgradeCard::_level)
        .Required()
        .Field("_levelTextPrefix", &UpgradeCard::_levelTextPrefix)
        .Field("_upgradeType", &UpgradeCard::_upgradeType)
        .Field("_descriptionText", &UpgradeCard::_descriptionText)
        .Required()
        .Method("OnCardClicked", &UpgradeCard::OnCardClicked);
}

const std::string& UpgradeCard::LevelText() const {
    return _level->GetText();
}

const std::string& UpgradeCard::DescriptionText() const {
    return _descriptionText->GetText();
}

namespace {

// The percentage by which `after` exceeds `before`, rounded; 0 for no gain or a curve at 0.
int GainPercent(float before, float after) {
    // Written as negated comparisons so that NaN also gives 0; past this point the divisor is
    // positive.
    if (!(before > 0.0f) || !(after > before)) return 0;
    // From 1.25 to 1.5 the ratio is 1.2, so the result is 20. The cap is applied in double, since
    // converting a value too large for an int is undefined.
    const double gain = std::round((static_cast<double>(after) / before - 1.0) * 100.0);
    return static_cast<int>(std::min(gain, static_cast<double>(INT_MAX)));
}

} // namespace

int UpgradeCard::SpeedGainPercent(const MinMaxUpgradesPreset& curve, int level) {
    // At INT_MAX the level stays put instead of overflowing, and the gain comes out as 0.
    const int next = level < INT_MAX ? level + 1 : level;
    // A pace is attacks per time: the inverse of a wait multiplier, or a speed multiplier as it is.
    if (curve.MaxValue <= 1.0f && curve.MinValue < 1.0f) {
        // Waits of 0.8 now and 0.64 next are paces of 1.25 and 1.5625, a gain of 25 percent. A
        // next wait of 0 has no finite pace and is reported as no gain.
        const float now = curve.Shrinking(level), then = curve.Shrinking(next);
        return then > 0.0f ? GainPercent(1.0f / now, 1.0f / then) : 0;
    }
    return GainPercent(curve.Growing(level), curve.Growing(next));
}

int UpgradeCard::SizeGainPercent(const MinMaxUpgradesPreset& curve, int level) {
    const int next = level < INT_MAX ? level + 1 : level;
    return GainPercent(curve.Growing(level), curve.Growing(next));
}

std::string UpgradeCard::SizeLine(int gainPercent) {
    if (gainPercent <= 0) return "Traps are at their biggest";
    return "+" + std::to_string(gainPercent) + " % size";
}

std::string UpgradeCard::SpeedLine(int leastGainPercent, int mostGainPercent) {
    // The largest gain alone decides: at 0 no trap gets faster. Gains of 10 and 25 read "+10-25 %
    // speed", two equal gains of 25 read "+25 % speed".
    if (mostGainPercent <= 0) return "Traps are at their fastest";
    if (leastGainPercent == mostGainPercent) return "+" + std::to_string(mostGainPercent) + " % speed";
    return "+" + std::to_string(leastGainPercent) + "-" + std::to_string(mostGainPercent) + " % speed";
}

std::string UpgradeCard::EnemyCountLine(int additionalEnemies) {
    // Every wave's quota of kills brings a card, so more stickmen are more waves and more cards;
    // the level's reward stays what it is.
    return "+" + std::to_string(additionalEnemies) + " stickmen, more kills for more cards";
}

void UpgradeCard::ShowDescription() {
    Text* line = _descriptionText.Get();
    switch (_upgradeType) {
    case tl::UpgradeType::Size: {
        const TrapsManager* traps = GetScene().FindFirst<TrapsManager>();
        const MinMaxUpgradesPreset* curve = traps ? traps->SizeUpgradePreset() : nullptr;
        line->SetText(SizeLine(curve ? SizeGainPercent(*curve, _upgradeLevel) : 0));
        break;
    }
    case tl::UpgradeType::Speed: {
        // The traps standing now are the ones the pick speeds up.
        int least = INT_MAX, most = 0;
        if (const TrapsManager* traps = GetScene().FindFirst<TrapsManager>())
            for (const Ref<TrapPost>& post : traps->Posts())
                if (const TrapPost* p = post.Get())
                    if (const Trap* trap = p->EnabledTrap()) {
                        const int gain = SpeedGainPercent(trap->SpeedPreset(), _upgradeLevel);
                        least = std::min(least, gain);
                        most = std::max(most, gain);
                    }
        // least still holds its start value when no post has an enabled trap, so there is no
        // number to show.
        if (least == INT_MAX)
            line->SetText("Traps attack faster");
        else
            line->SetText(SpeedLine(least, most));
        break;
    }
    case tl::UpgradeType::EnemyCount: {
        const SpawnersManager* spawners = GetScene().FindFirst<SpawnersManager>();
        const SpawnUpgradesPreset defaults;
        const SpawnUpgradesPreset* preset = spawners ? spawners->UpgradePreset() : nullptr;
        line->SetText(EnemyCountLine((preset ? *preset : defaults).AdditionalEnemiesPerLevel));
        break;
    }
    case tl::UpgradeType::Damage:
        // The damage level is recorded, and no trap hits harder for it.
        line->SetText("Starts the next wave");
        break;
    }
}

// The level argument is ignored: the card shows its own count plus one, the level the next pick
// will apply.
void UpgradeCard::Initialize(CardsSelectorMenu& selector, int) {
    _cardSelector = &selector;
    _button = Object().Get<CustomButton>();
    ShowLevel(_upgradeLevel + 1);
    ShowDescription();
}

// The traps on the posts may have changed since the last offer, so the line is built again. The
// button stays as it was; SetInteractable turns it on.
void UpgradeCard::EnableCard() {
    Object().SetActive(true);
    GetTransform().SetSiblingIndex(0);
    ShowDescription();
}

void UpgradeCard::SetInteractable(bool value) {
    if (CustomButton* button = _button.Get()) button->IsEnabled = value;
}

// The count goes up first because the selector is given the level being applied. The first pick
// applies level 1 and leaves the caption at level 2.
void UpgradeCard::OnCardClicked() {
    _upgradeLevel += 1;
    if (CardsSelectorMenu* selector = _cardSelector.Get())
        selector->ApplySelectedUpgrade(_upgradeType, _upgradeLevel);
    ShowLevel(_upgradeLevel + 1);
    ShowDescription();
}

void UpgradeCard::ApplyTestUpgradeLevel(int level) {
    _upgradeLevel = level;
    ShowLevel(level + 1);
    ShowDescription();
}

void UpgradeCard::ShowLevel(int level) {
    _level->SetText(_levelTextPrefix + " " + std::to_string(level));
}

void UpgradeCard::OnSwitchOff() {
    SetInteractable(false);
    Object().SetActive(false);
}

} // namespace tl
