/*
 * Runs the card offers of a level, from the stage machine's selection event to the call that moves
 * the level on. OnCreate checks the authored cards, Starting collects them and subscribes, Enable
 * draws an offer into _cardsPool, and OnFrame opens it to presses. A clicked card comes back
 * through ApplySelectedTrap or ApplySelectedUpgrade, which store the pick, close the offer and
 * only then signal the stage machine or the managers. Cards are held as component references and
 * read through Live, so one that is gone simply drops out.
 */
#include "screens/CardsSelectorMenu.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "enemies/SpawnersManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/ICard.h"
#include "screens/TrapCard.h"
#include "screens/UpgradeCard.h"
#include "traps/TrapsManager.h"
#include "traps/UpgradesTester.h"
#include "ui/AppearController.h"
#include "ui/GameSounds.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace tl {

CardsSelectorMenu::CardsSelectorMenu() = default;
CardsSelectorMenu::~CardsSelectorMenu() = default;

void CardsSelectorMenu::Reflect(TypeBuilder<CardsSelectorMenu>& t) {
    t.Field("_panelAppearer", &CardsSelectorMenu::_panelAppearer)
        .Required()
        .Field("_panelCG", &CardsSelectorMenu::_panelCG)
        .Required()
        .Field("_upgradeTester", &CardsSelectorMenu::_upgradeTester)
        .Field("_cardsPoolSize", &CardsSelectorMenu::_cardsPoolSize)
        .Min(0)
        .Field("_delayRatio", &CardsSelectorMenu::_delayRatio)
        .Range(0, 1)
        .Field("_alphaCurve", &CardsSelectorMenu::_alphaCurve)
        .Method("Enable", &CardsSelectorMenu::Enable)
        .Method("Disable", &CardsSelectorMenu::Disable);
}

void CardsSelectorMenu::OnCreate() {
    // Enable and Disable start their fades through this one object, and OnFrame asks it whether a
    // fade is still under way.
    _appearing = std::make_unique<CustomCoroutine<float, float, float>>(
        *this, [this](float finalAlpha, float duration, float delay) {
            return Appearing(finalAlpha, duration, delay);
        });
    // Objects of the scene are still being switched on while it loads: look at all of them.
    _trapsManager = GetScene().FindFirst<TrapsManager>(true);
    _spawnersManager = GetScene().FindFirst<SpawnersManager>(true);
    // Nothing is subscribed yet at this point, so a rejection here only logs and switches the
    // component off.
    if (std::optional<std::string> why = CheckCards()) Reject(*why);
}

// Returns the first problem found, worded for the log. Inactive cards are searched too, since
// cards may be switched off until they are offered.
std::optional<std::string> CardsSelectorMenu::CheckCards() const {
    if (_cardsPoolSize < 1)
        return fmt::format("_cardsPoolSize is {}: an offer needs at least one card", _cardsPoolSize);
    std::vector<TrapCard*> trapCards;
    std::vector<UpgradeCard*> upgradeCards;
    Object().FindAllInSubtree<TrapCard>(trapCards, true);
    Object().FindAllInSubtree<UpgradeCard>(upgradeCards, true);
    // Once every post carries a trap only upgrades can be offered; without them the level stops.
    if (upgradeCards.empty())
        return std::string(
            "the card panel has no UpgradeCard: an offer made once every post is taken would be empty");
    if (trapCards.empty())
        return std::string("the card panel has no TrapCard: the first offer of the level would be empty");
    for (const TrapCard* card : trapCards) {
        const AssetRef<TrapsDataPreset>& catalogue = card->TrapsPreset();
        // The catalogue has to be tested first, because the index check below reads through it.
        if (!catalogue) return fmt::format("the trap card \"{}\" has no _trapsPreset", card->Object().Path());
        if (!catalogue->Find(card->TrapIndex()))
            return fmt::format(
                "the trap card \"{}\" has _trapIndex {}, outside the catalogue of {} trap kinds",
                card->Object().Path(), card->TrapIndex(), catalogue->Count());
    }
    return std::nullopt;
}

void CardsSelectorMenu::Reject(const std::string& why) {
    Log::Error("CardsSelectorMenu \"{}\" is switched off: {}", Object().Path(), why);
    // Starting can reject after the handlers were added. They are taken off again so that a
    // switched-off selector does not go on answering stage events.
    if (_subscribed) {
        if (GameStatesManager* states = _statesManager.Get()) Unsubscribe(*states);
        _subscribed = false;
    }
    SetEnabled(false);
}

void CardsSelectorMenu::OnStart() {
    StartRoutine(Starting());
}

Routine CardsSelectorMenu::Starting() {
    _statesManager = GameStatesManager::Instance();
    if (GameStatesManager* states = _statesManager.Get()) {
        states->TrapTypeSelectionStart.Add(this, &CardsSelectorMenu::Enable);
        states->Victory.Add(this, &CardsSelectorMenu::CloseAtLevelEnd);
        states->Defeat.Add(this, &CardsSelectorMenu::CloseAtLevelEnd);
        _subscribed = true;
    }

    // Splits the panel's appearing time into a wait and a fade that together fill it: 0.6 s with a
    // ratio of 0.5 gives a 0.3 s delay and a 0.3 s fade. A ratio of 1 leaves a fade of no length,
    // which Appearing handles.
    const float appearing = _panelAppearer->AppearingDuration();
    _alphaDelay = appearing * _delayRatio;
    _alphaDuration = appearing - _alphaDelay;

    // Appearing fades from whatever alpha the group has, so a panel that starts switched off is
    // set to 0 for its first fade to begin from nothing.
    if (!_panelCG->Object().ActiveSelf()) _panelCG->SetAlpha(0.0f);

    std::vector<ICard*> cards;
    Object().FindAllInSubtree<ICard>(cards, true);
    // The list keeps the component behind each card, which Live later casts back to ICard.
    _cards.clear();
    for (ICard* card : cards)
        _cards.emplace_back(&card->CardComponent());

    const int level = CurrentLevelNumber();
    // Each card gets the level number before Unlocked() is asked below.
    for (ICard* card : cards)
        card->Initialize(*this, level);
    // The first offer holds trap cards only: without one unlocked here the level cannot begin.
    if (std::none_of(cards.begin(), cards.end(), [](ICard* c) {
            auto* trap = dynamic_cast<TrapCard*>(c);
            return trap && trap->Unlocked();
        })) {
        Reject(fmt::format("no trap card is unlocked on level {}: the first offer would be empty", level));
        co_return;
    }

    co_await NextFrame{};

    // The tester's upgrades apply only in a scene running without a LevelManager. A negative value
    // leaves that kind of upgrade alone, while 0 is a level and is applied.
    if (LevelManager::Instance()) co_return;
    const UpgradesTester* tester = _upgradeTester.Get();
    if (!tester) co_return;
    if (tester->SizeUpgrade >= 0) ApplyTestUpgrade(UpgradeType::Size, tester->SizeUpgrade);
    if (tester->SpeedUpgrade >= 0) ApplyTestUpgrade(UpgradeType::Speed, tester->SpeedUpgrade);
    if (tester->SpawnUpgrade >= 0) ApplyTestUpgrade(UpgradeType::EnemyCount, tester->SpawnUpgrade);
}

void CardsSelectorMenu::OnDestroy() {
    if (!_subscribed) return;
    // The manager remembered at start is used, as that is the one the handlers were added to; it
    // may be gone already when the scene comes down.
    if (GameStatesManager* states = _statesManager.Get()) Unsubscribe(*states);
    _subscribed = false;
}

TrapsManager* CardsSelectorMenu::Traps() {
    // Searches again if nothing was found at creation or the manager found then has gone. The
    // result may still be null, and callers test for it.
    if (!_trapsManager) _trapsManager = GetScene().FindFirst<TrapsManager>(true);
    return _trapsManager.Get();
}

SpawnersManager* CardsSelectorMenu::Spawners() {
    if (!_spawnersManager) _spawnersManager = GetScene().FindFirst<SpawnersManager>(true);
    return _spawnersManager.Get();
}

std::vector<ICard*> CardsSelectorMenu::Live(const std::vector<Ref<Component>>& cards) {
    // Keeps the order of the list passed in; ShownCards relies on that when it reverses the pick
    // order.
    std::vector<ICard*> live;
    live.reserve(cards.size());
    for (const Ref<Component>& c : cards)
        if (auto* card = dynamic_cast<ICard*>(c.Get())) live.push_back(card);
    return live;
}

std::vector<ICard*> CardsSelectorMenu::Cards() const {
    return Live(_cards);
}

std::vector<ICard*> CardsSelectorMenu::ShownCards() const {
    // Each offered card moved itself to the front, so the last one picked shows first.
    std::vector<ICard*> shown = Live(_cardsPool);
    std::reverse(shown.begin(), shown.end());
    return shown;
}

TrapCard* CardsSelectorMenu::SelectedTrap() const {
    return _selectedTrap.Get();
}

bool CardsSelectorMenu::SelectedTrapFullyUpgraded() const {
    // With no trap picked yet, or a picked card that is gone, the answer is false.
    const TrapCard* trap = _selectedTrap.Get();
    return trap && trap->State() == ShopCardState::FullyUpgraded;
}

void CardsSelectorMenu::Offer(ICard& card) {
    card.EnableCard();
    card.SetInteractable(false); // until the panel has appeared (OnFrame)
    _cardsPool.emplace_back(&card.CardComponent());
}

void CardsSelectorMenu::OnFrame() {
    // Between offers the pool is empty, and once presses are open there is nothing left to do, so
    // most frames end here.
    if (_picksOpen || _cardsPool.empty()) return;
    // A small margin: 24 steps of 1/60 s add up to a hair under 0.4 s.
    if (GetEngine().Time().RealTime() - _offeredAt + 1e-6 < PICK_GUARD_SECONDS) return;
    // The guard time alone is not enough: a panel that takes 0.6 s to appear keeps its cards inert
    // past the 0.4 s.
    if (_panelAppearer->IsAnimating()) return;
    if (_appearing && _appearing->IsProcessing()) return;
    _picksOpen = true;
    for (const Ref<Component>& c : _cardsPool)
        if (auto* card = dynamic_cast<ICard*>(c.Get())) card->SetInteractable(true);
}

// Draws up to _cardsPoolSize different cards at random and starts showing them. The cards stay
// inert until OnFrame opens them, so the pool, the flag and the offer time must all be reset here
// for each offer.
void CardsSelectorMenu::Enable() {
    _panelCG->SetBlocksRaycasts(true);
    TrapsManager* traps = Traps();
    // Without a TrapsManager the posts count as free, so trap cards stay in the draw.
    const bool allPostsTaken = traps && traps->AllPostsEnabledTraps();

    std::vector<ICard*> candidates;
    const std::vector<ICard*> cards = Live(_cards);
    // Unlocked trap cards not in use are gathered in both modes, and `upgrades` only adds the
    // other cards. The second call below runs only when the first found nothing, so no card is
    // gathered twice.
    auto gather = [&](bool upgrades) {
        for (ICard* card : cards) {
            if (auto* trap = dynamic_cast<TrapCard*>(card)) {
                if (!allPostsTaken && !trap->InUse() && trap->Unlocked()) candidates.push_back(card);
            } else if (upgrades) {
                candidates.push_back(card);
            }
        }
    };
    gather(!_firstSelection);
    // The first offer is of traps only, unless no trap can be set (every post was filled before
    // it): an empty offer would leave the level waiting for a pick that cannot come.
    if (candidates.empty()) gather(true);

    _cardsPool.clear();
    _picksOpen = false;
    _offeredAt = GetEngine().Time().RealTime();
    Random& rng = GetEngine().Rng();
    // Takes the card out of `candidates` even when it was drawn from another list, so one offer
    // cannot hold it twice. The pointer is read before the erase because `from` may be
    // `candidates` itself, whose elements then shift.
    auto take = [&](std::vector<ICard*>& from, int index) {
        ICard* card = from[static_cast<size_t>(index)];
        candidates.erase(std::find(candidates.begin(), candidates.end(), card));
        Offer(*card);
    };
    auto holdsTrapCard = [this] {
        return std::any_of(_cardsPool.begin(), _cardsPool.end(), [](const Ref<Component>& c) {
            return dynamic_cast<TrapCard*>(c.Get()) != nullptr;
        });
    };
    for (int slot = 0; slot < _cardsPoolSize; ++slot) {
        // Too few candidates make a shorter offer: two candidates for three slots give two cards.
        if (candidates.empty()) continue;
        // While a post is free, every offer holds a trap card if one can be offered at all.
        if (!allPostsTaken && slot == _cardsPoolSize - 1 && !holdsTrapCard()) {
            // With three slots this is reached at slot 2 when slots 0 and 1 both went to upgrades.
            // The last draw is then narrowed to the trap cards left, and falls back to the full
            // list if there are none.
            std::vector<ICard*> trapCandidates;
            for (ICard* c : candidates)
                if (dynamic_cast<TrapCard*>(c)) trapCandidates.push_back(c);
            if (!trapCandidates.empty()) {
                take(trapCandidates, rng.Range(0, static_cast<int>(trapCandidates.size())));
                break;
            }
        }
        take(candidates, rng.Range(0, static_cast<int>(candidates.size())));
    }

    _panelAppearer->Enable(0.0f);
    if (_appearing) _appearing->Start(1.0f, _alphaDuration, _alphaDelay);
    // Cleared only after the draw, which reads it to decide whether upgrades may join.
    _firstSelection = false;

    // The event lists the names in the order the player sees them, not in the order they were
    // drawn.
    EventLog::Json names = EventLog::Json::array();
    for (ICard* card : ShownCards())
        names.push_back(card->CardName());
    GetEngine().Events().Emit("card_offer", {{"cards", std::move(names)}});
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::CardOffer);
}

void CardsSelectorMenu::Unsubscribe(GameStatesManager& states) {
    states.TrapTypeSelectionStart.Remove(this, &CardsSelectorMenu::Enable);
    states.Victory.Remove(this, &CardsSelectorMenu::CloseAtLevelEnd);
    states.Defeat.Remove(this, &CardsSelectorMenu::CloseAtLevelEnd);
}

// An offer opened in the frame the level ended (the second-last kill cleared a wave, the last
// won it) goes with the level: the finish screen is not to be covered by cards.
void CardsSelectorMenu::CloseAtLevelEnd() {
    // An empty pool means no offer is open, and the panel is then not told to hide a second time.
    if (!_cardsPool.empty()) Disable();
}

void CardsSelectorMenu::Disable() {
    // A panel on its way out takes no presses: its fading shade must not swallow post taps.
    _panelCG->SetBlocksRaycasts(false);
    // The cards must be made inert before the pool is cleared, as the pool is the only record of
    // which ones were offered.
    for (ICard* card : Live(_cardsPool))
        card->SetInteractable(false);
    _cardsPool.clear();
    _picksOpen = false;
    _panelAppearer->Disable(0.0f);
    if (_appearing) _appearing->Start(0.0f, _alphaDelay, _alphaDelay);
}

// Stores the pick before the stage calls, because the trap placement reads it back through the
// TrapsSelection getters. Disable clears the offer but leaves the pick in place.
void CardsSelectorMenu::ApplySelectedTrap(int index, TrapCard& trap) {
    _selectedTrapIndex = index;
    _selectedTrap = &trap;
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::CardPick);
    GetEngine().Events().Emit("card_picked", {{"card", trap.CardName()}});
    Disable();
    GameStatesManager* states = _statesManager.Get();
    if (!states) return;
    // Here the post is still to be chosen, so the level goes to the post selection and no wave is
    // started.
    if (!states->FinalSelection()) {
        states->CallTrapPostSelectionStart();
        return;
    }
    // The post was tapped before the offer (level start): set the trap there and go.
    if (TrapsManager* traps = Traps()) traps->EnableTrap();
    states->CallEnemiesWaveStart();
}

// Stores the type and level first, then sends the upgrade either to the spawners or to the traps.
// Each path has to lead to a wave start, or the level would stay between waves.
void CardsSelectorMenu::ApplySelectedUpgrade(UpgradeType upgradeType, int index) {
    _selectedUpgradeLevel = index;
    _selectedUpgradeType = upgradeType;
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::CardPick);
    GetEngine().Events().Emit("card_picked", {{"card", UpgradeTypeName(upgradeType)}});
    Disable();
    GameStatesManager* states = _statesManager.Get();
    // This kind changes the spawners and touches no post, so no placement follows that could start
    // the wave; it is started here.
    if (upgradeType == UpgradeType::EnemyCount) {
        if (SpawnersManager* spawners = Spawners()) spawners->Upgrade(_selectedUpgradeLevel);
        if (states) states->CallEnemiesWaveStart();
        return;
    }
    // The placement applies the upgrade to the posts and starts the wave itself; a level without
    // posts still has to go on.
    if (TrapsManager* traps = Traps())
        traps->UpgradeTraps(false);
    else if (states)
        states->CallEnemiesWaveStart();
}

// Goes the way of a picked upgrade but opens no offer and makes no stage call. UpgradeTraps is
// given neither the type nor the level, so both fields must be set before it runs.
void CardsSelectorMenu::ApplyTestUpgrade(UpgradeType upgradeType, int upgradeLevel) {
    _selectedUpgradeLevel = upgradeLevel;
    _selectedUpgradeType = upgradeType;
    if (upgradeType == UpgradeType::EnemyCount) {
        if (SpawnersManager* spawners = Spawners()) spawners->Upgrade(upgradeLevel);
    } else if (TrapsManager* traps = Traps()) {
        traps->UpgradeTraps(true);
    }
    // The upgrade cards of the same type are told the level as well, so that they agree with what
    // was applied.
    for (ICard* card : Live(_cards))
        if (auto* upgrade = dynamic_cast<UpgradeCard*>(card);
            upgrade && upgrade->UpgradeType() == upgradeType)
            upgrade->ApplyTestUpgradeLevel(upgradeLevel);
}

void CardsSelectorMenu::InitUpgrades(const std::vector<int>& shopUpgradeLevels) {
    for (ICard* card : Live(_cards)) {
        auto* trap = dynamic_cast<TrapCard*>(card);
        if (!trap) continue;
        const int index = trap->TrapIndex();
        // A trap kind beyond the end of the list is skipped and keeps its level: with levels {0,
        // 2}, the card with index 1 gets 2 and the card with index 2 is left alone.
        if (index < 0 || index >= static_cast<int>(shopUpgradeLevels.size())) continue;
        trap->InitUpgradeLevel(shopUpgradeLevels[static_cast<size_t>(index)]);
    }
}

// Waits, then moves the group's alpha to finalAlpha on real time, so the fade does not depend on
// the game's time scale.
Routine CardsSelectorMenu::Appearing(float finalAlpha, float duration, float delay) {
    co_await RealSeconds{delay};
    GroupOpacity* group = _panelCG.Get();
    // Read after the wait, so a fade that follows an interrupted one carries on from the alpha it
    // left and does not jump.
    const float start = group->Alpha();
    float t = 0.0f;
    // The frame that ended the wait is not counted into the fade; time adds up from the next one.
    co_await NextFrame{};
    for (;;) {
        t += GetEngine().Time().RealDelta();
        // A fade of no length is complete at the first pass, which also avoids dividing by zero.
        const float p = duration > 0.0f ? t / duration : 1.0f;
        if (p >= 1.0f) {
            group->SetAlpha(finalAlpha);
            co_return;
        }
        // With no curve the fade is linear, and a curve that overshoots is cut to 0..1. From 0.25
        // to 1, a k of 0.5 gives 0.625.
        const float k = std::clamp(_alphaCurve.Empty() ? p : _alphaCurve.Evaluate(p), 0.0f, 1.0f);
        group->SetAlpha(start + (finalAlpha - start) * k);
        co_await NextFrame{};
    }
}

} // namespace tl
