/*
 * Builds the shop's cards from the catalogue and keeps their levels in step with the save record.
 * OnStart makes the cards, hands them to the swipe selector and then either shows the wallet or,
 * in the guided level, hides the shop at once. Purchases start in a card, which calls back to
 * SaveUpgrades and UpdateCardsButtons. Hide ends the visit once: it passes the final levels to the
 * card offer and raises the post selection event. Levels are matched to traps by position, so
 * _shopCards must keep catalogue order.
 */
#include "screens/ShopMenu.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/SaveLoadManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/ShopCard.h"
#include "screens/SwipeSelector.h"
#include "screens/WalletController.h"
#include "ui/TapCatcher.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <memory>

namespace tl {

ShopMenu::ShopMenu() = default;
ShopMenu::~ShopMenu() = default;

void ShopMenu::Reflect(TypeBuilder<ShopMenu>& t) {
    t.Field("_swipeSelector", &ShopMenu::_swipeSelector)
        .Required()
        .Field("_wallet", &ShopMenu::_wallet)
        .Required()
        .Field("_cardsSelector", &ShopMenu::_cardsSelector)
        .Required()
        .Field("_preset", &ShopMenu::_preset)
        .Required()
        .Field("_template", &ShopMenu::_template)
        .Required()
        .Field("_contentParent", &ShopMenu::_contentParent)
        .Required()
        .Field("_tapCatcher", &ShopMenu::_tapCatcher)
        .Required()
        .Method("Hide", &ShopMenu::Hide);
}

// The result has count entries whatever the record holds: saved levels 2, 1 with a count of 4 give
// 2, 1, 0, 0. Extra saved entries are dropped, negative levels become 0, and a missing array gives
// zeros.
std::vector<int> ShopMenu::UpgradeLevelsFor(const JsonGeneralData& data, int count) {
    std::vector<int> levels(static_cast<size_t>(std::max(count, 0)), 0);
    if (!data.TrapsUpgradesLevels) return levels;
    const std::vector<int32_t>& saved = *data.TrapsUpgradesLevels;
    const size_t n = std::min(levels.size(), saved.size());
    for (size_t i = 0; i < n; ++i)
        levels[i] = std::max(saved[i], 0);
    return levels;
}

SwipeSelector* ShopMenu::Selector() const {
    return _swipeSelector.Get();
}
TapCatcher* ShopMenu::TapArea() const {
    return _tapCatcher.Get();
}

// Leaves out null references, so a position in this result can differ from the trap index;
// CardLevels keeps a slot for those instead.
std::vector<ShopCard*> ShopMenu::ShopCards() const {
    std::vector<ShopCard*> cards;
    cards.reserve(_shopCards.size());
    for (const Ref<ShopCard>& ref : _shopCards)
        if (ShopCard* card = ref.Get()) cards.push_back(card);
    return cards;
}

// A null reference yields 0 rather than being skipped, since a gap would shift the later levels
// onto the wrong traps in the save.
std::vector<int> ShopMenu::CardLevels() const {
    std::vector<int> levels;
    levels.reserve(_shopCards.size());
    for (const Ref<ShopCard>& ref : _shopCards) {
        const ShopCard* card = ref.Get();
        levels.push_back(card ? card->UpgradeLevel() : 0);
    }
    return levels;
}

void ShopMenu::OnStart() {
    _states = GameStatesManager::Instance();
    if (GameStatesManager* states = _states.Get()) {
        states->TrapTypeSelectionStart.Add(this, &ShopMenu::OnTrapTypeSelectionStart);
        _subscribed = true;
    }
    SwipeSelector& selector = *_swipeSelector;
    selector.AddElementSelected(this, [this](int index, bool already) { OnElementSelected(index, already); });

    BuildCards();
    const SaveLoadManager* saves = SaveLoadManager::Instance();
    // The saved index is set before Initialize hands over the cards; without a save manager it is
    // 0.
    selector.SetCurrentIndexByCard(saves ? saves->GeneralData().ShopIndex : 0);
    selector.Initialize(ShopCards());

    if (saves && !saves->GeneralData().TutorialPassed) {
        // The guided level: the shop never shows.
        _tapCatcher->Object().SetActive(false);
        selector.Hide(true);
        _wallet->Hide(true);
        // Makes a later Hide return at once, so in the guided level this component sends no
        // closing event and does not raise TrapPostSelectionStart.
        _hidden = true;
        return;
    }
    // The counter is hidden until someone shows it; the shop sells for money.
    _wallet->Show();
    EventLog::Json levels = CardLevels();
    GetEngine().Events().Emit("shop_shown", {{"levels", std::move(levels)},
                                             {"index", selector.CurrentElementIndex()},
                                             {"balance", _wallet->Money()}});
}

// The selector callback is removed in either case, the game-state one only if OnStart managed to
// add it.
void ShopMenu::OnDestroy() {
    _swipeSelector->RemoveElementSelected(this);
    if (!_subscribed) return;
    if (GameStatesManager* states = _states.Get())
        states->TrapTypeSelectionStart.Remove(this, &ShopMenu::OnTrapTypeSelectionStart);
    _subscribed = false;
}

void ShopMenu::BuildCards() {
    const TrapsDataPreset* catalogue = _preset.get();
    ShopCard* templateCard = _template.Get();
    SceneObject* parent = _contentParent.Get();
    const int count = catalogue->Count();

    SaveLoadManager* saves = SaveLoadManager::Instance();
    std::vector<int> levels(static_cast<size_t>(count), 0);
    if (saves) {
        // Works on a copy of the record. If it has no levels yet, a zero for each trap is saved
        // before the cards are built.
        JsonGeneralData data = saves->GeneralData();
        if (!data.TrapsUpgradesLevels || data.TrapsUpgradesLevels->empty()) {
            data.TrapsUpgradesLevels = std::make_shared<std::vector<int32_t>>(static_cast<size_t>(count), 0);
            saves->SaveGeneralData(data);
        }
        levels = UpgradeLevelsFor(data, count);
    }

    const int level = CurrentLevelNumber();
    _shopCards.clear();
    for (int i = 0; i < count; ++i) {
        const TrapData& entry = catalogue->Traps[static_cast<size_t>(i)];
        SceneObject* copy = GetScene().Clone(templateCard->Object(), parent);
        if (!copy) break;
        copy->SetName("Card" + std::to_string(i + 1));
        copy->SetActive(true); // the template stays switched off
        ShopCard* card = copy->Get<ShopCard>();
        if (!card) break;
        const int upgradeLevel = levels[static_cast<size_t>(i)];
        card->Initialize(entry, i, upgradeLevel, this, _swipeSelector.Get(), _wallet.Get());
        // Reaching the unlock level exactly is enough. The state is chosen after Initialize,
        // because SetCardState writes the line from the data stored there.
        if (level >= entry.UnlockLevel) {
            card->SetCardState(entry.IsFullyUpgraded(upgradeLevel) ? ShopCardState::FullyUpgraded
                                                                   : ShopCardState::Unlocked);
        } else if (const TrapData* prev = catalogue->Find(i - 1); prev && level >= prev->UnlockLevel) {
            // Taken when the trap before this one is already unlocked. With unlock levels 1, 4, 7
            // and 9 at level 5, the third card is in progress and the fourth is locked.
            card->SetCardState(ShopCardState::InProgress);
            const float from = static_cast<float>(prev->UnlockLevel);
            const float to = static_cast<float>(entry.UnlockLevel);
            // Here the level is at least from and below to, so the share stays under 1: unlock
            // levels 4 and 7 at level 6 give 2/3.
            card->SetUnlockProgress(to > from ? (static_cast<float>(level) - from) / (to - from) : 1.0f);
        } else {
            card->SetCardState(ShopCardState::Locked);
        }
        // Comes after the state is set, since the state decides whether the button can be used.
        card->UpdateButtonStatus(true);
        _shopCards.emplace_back(card);
    }
}

void ShopMenu::UpdateCardsButtons() {
    for (ShopCard* card : ShopCards())
        card->UpdateButtonStatus(false);
}

void ShopMenu::SaveUpgrades() {
    SaveLoadManager* saves = SaveLoadManager::Instance();
    if (!saves) return;
    // Starts from the current record, so that its other fields survive the save.
    JsonGeneralData data = saves->GeneralData();
    const std::vector<int> levels = CardLevels();
    // A new array: the record's copies share theirs.
    data.TrapsUpgradesLevels = std::make_shared<std::vector<int32_t>>(levels.begin(), levels.end());
    saves->SaveGeneralData(data);
}

// Reached by name or from OnTrapTypeSelectionStart. The flag is set first, so a second call, even
// from a listener of the event raised below, does nothing.
void ShopMenu::Hide() {
    if (_hidden) return;
    _hidden = true;
    _swipeSelector->Hide(false);
    // Passed on at closing, when the levels include the purchases of this visit.
    _cardsSelector->InitUpgrades(CardLevels());
    _wallet->Hide(false);
    _tapCatcher->Object().SetActive(false);
    GetEngine().Events().Emit("shop_closed", {{"purchases", _purchases}});
    // Straight to the listeners, without a stage change: the post hint starts from here.
    if (GameStatesManager* states = _states.Get()) states->TrapPostSelectionStart.Raise();
}

// If the card offer starts while the shop is still open, the shop closes through the same path,
// including the event Hide raises.
void ShopMenu::OnTrapTypeSelectionStart() {
    if (!_hidden) Hide();
}

// Saves the index that OnStart reads back at the next start. The second argument is ignored, so
// selecting the current card again saves too.
void ShopMenu::OnElementSelected(int index, bool) {
    SaveLoadManager* saves = SaveLoadManager::Instance();
    if (!saves) return;
    JsonGeneralData data = saves->GeneralData();
    data.ShopIndex = index;
    saves->SaveGeneralData(data);
}

} // namespace tl
