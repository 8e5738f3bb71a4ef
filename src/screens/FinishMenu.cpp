/*
 * Turns the end of a level into a finish panel, a reward and the next scene load. OnStart reads
 * the level's reward and star health and hooks the stage events; DealDamage then drains that
 * health, which lives in ShredderStars. The first of OnVictory and OnDefeat to run sets _shown and
 * turns _reward from the level's full sum into the payout. NextLevel credits it once, guarded by
 * _claimed, closes the panel and leaves the scene change to Loading.
 */
#include "screens/FinishMenu.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "enemies/Shredder.h"
#include "enemies/WaveProgress.h"
#include "platform/math/Saturating.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "screens/MoneyPuller.h"
#include "screens/ShredderStars.h"
#include "screens/StringTool.h"
#include "screens/WalletController.h"
#include "ui/AppearKinds.h"
#include "ui/IdleScaler.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace tl {

namespace {
// Cuts the fraction off, so 100% appears only for a full card: a fill of 0.999 shows 99%.
std::string Percents(float fill) {
    return std::to_string(static_cast<int>(std::trunc(fill * 100.0f))) + "%";
}

// A button counts only when it has a controller, is active in the scene and has finished its
// animation.
bool Pressable(const MenuElement& element) {
    const AppearController* c = element._appearController.Get();
    return c && c->Object().ActiveInHierarchy() && !c->IsAnimating();
}
} // namespace

void FinishMenu::Reflect(TypeBuilder<FinishMenu>& t) {
    t.Field("_levelsPreset", &FinishMenu::_levelsPreset)
        .Required()
        .Field("_trapsPreset", &FinishMenu::_trapsPreset)
        .Required()
        .Field("_wallet", &FinishMenu::_wallet)
        .Required()
        .Field("_moneyPuller", &FinishMenu::_moneyPuller)
        .Required()
        .Field("_claimButtonElement", &FinishMenu::_claimButtonElement)
        .Field("_restartButtonElement", &FinishMenu::_restartButtonElement)
        .Field("_blackoutElement", &FinishMenu::_blackoutElement)
        .Field("_titleElement", &FinishMenu::_titleElement)
        .Field("_shineElement", &FinishMenu::_shineElement)
        .Field("_cardElement", &FinishMenu::_cardElement)
        .Field("_rewardElement", &FinishMenu::_rewardElement)
        .Field("_rewardText", &FinishMenu::_rewardText)
        .Required()
        .Field("_titleImg", &FinishMenu::_titleImg)
        .Required()
        .Field("_title3StarSprite", &FinishMenu::_title3StarSprite)
        .Field("_title2StarSprite", &FinishMenu::_title2StarSprite)
        .Field("_title1StarSprite", &FinishMenu::_title1StarSprite)
        .Field("_titleDefeatSprite", &FinishMenu::_titleDefeatSprite)
        .Field("_cardPercentsText", &FinishMenu::_cardPercentsText)
        .Required()
        .Field("_percentsAppearer", &FinishMenu::_percentsAppearer)
        .Required()
        .Field("_card", &FinishMenu::_card)
        .Required()
        .Field("_cardIconBG", &FinishMenu::_cardIconBG)
        .Required()
        .Field("_cardNameText", &FinishMenu::_cardNameText)
        .Required()
        .Field("_cardIcon", &FinishMenu::_cardIcon)
        .Required()
        .Field("_iconIdleScaler", &FinishMenu::_iconIdleScaler)
        .Required()
        .Field("_cardFillDuration", &FinishMenu::_cardFillDuration)
        .Min(0)
        .Field("_cardFillCurve", &FinishMenu::_cardFillCurve)
        .Field("_starsDelay", &FinishMenu::_starsDelay)
        .Min(0)
        .Field("_menuStarsAppearer", &FinishMenu::_menuStarsAppearer)
        .Required()
        .Field("_menuStar1", &FinishMenu::_menuStar1)
        .Required()
        .Field("_menuStar2", &FinishMenu::_menuStar2)
        .Required()
        .Field("_menuStar3", &FinishMenu::_menuStar3)
        .Required()
        .Method("NextLevel", &FinishMenu::NextLevel);
}

// Checks every menu element and reports the first problem under its field name. An element added
// to the class needs a row in this table too, or it goes unchecked.
std::optional<LoadProblem> FinishMenu::CheckLoaded() const {
    const std::pair<const MenuElement*, const char*> elements[] = {
        {&_claimButtonElement, "_claimButtonElement"},
        {&_restartButtonElement, "_restartButtonElement"},
        {&_blackoutElement, "_blackoutElement"},
        {&_titleElement, "_titleElement"},
        {&_shineElement, "_shineElement"},
        {&_cardElement, "_cardElement"},
        {&_rewardElement, "_rewardElement"}};
    for (const auto& [element, field] : elements)
        if (auto problem = MenuElement::Check(*element, *this, field)) return problem;
    return std::nullopt;
}

void FinishMenu::OnStart() {
    // Made before the Victory handler is added, since ShowUnlockProgress starts it without a null
    // test.
    _cardFilling = std::make_unique<CustomCoroutine<float, float, bool>>(
        *this, [this](float from, float to, bool unlocking) { return CardFilling(from, to, unlocking); });
    _shredder = GetScene().FindFirst<Shredder>(true);
    _shredderStars = GetScene().FindFirst<ShredderStars>(true);
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Add(this, &FinishMenu::OnEnemiesWaveStart);
        states->Victory.Add(this, &FinishMenu::OnVictory);
        states->Defeat.Add(this, &FinishMenu::OnDefeat);
    }
    if (WaveProgress* progress = WaveProgress::Instance())
        progress->EnemyEscaped.Add(this, &FinishMenu::OnEnemyEscaped);
    // Kept from the start of the level, so the unlock card shown on victory is worked out for the
    // level that was played, even if the current number has moved on by then.
    _levelPlayed = CurrentLevelNumber();
    const LevelData& data = CurrentLevelData(*_levelsPreset);
    ShredderStars* stars = _shredderStars.Get();
    // Must run before the menu stars are set up below, as they take their health values from this
    // object.
    if (stars) stars->Initialize(data);
    // A negative reward in the level data counts as 0.
    _reward = std::max(0, data.Reward);
    if (stars) {
        _menuStar1->Initialize(stars->Star1HP, 0.0f);
        _menuStar2->Initialize(stars->Star2HP, 0.0f);
        _menuStar3->Initialize(stars->Star3HP, 0.0f);
    }
    _menuStarsAppearer->Initialize();
}

void FinishMenu::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Remove(this, &FinishMenu::OnEnemiesWaveStart);
        states->Victory.Remove(this, &FinishMenu::OnVictory);
        states->Defeat.Remove(this, &FinishMenu::OnDefeat);
    }
    if (WaveProgress* progress = WaveProgress::Instance())
        progress->EnemyEscaped.Remove(this, &FinishMenu::OnEnemyEscaped);
}

void FinishMenu::OnEnemiesWaveStart() {
    // Later waves of the level find the flag set, so the stars are brought in only once.
    if (_starsEnabled) return;
    _starsEnabled = true;
    if (ShredderStars* s = _shredderStars.Get()) s->Enable(0);
}

// Checks star 1 first because DealDamage empties it first: health left there means nothing beyond
// it was lost. A reward of 100 pays 100 for three stars, 60 for two and 33 for one. With no health
// at all, as when the scene has no ShredderStars, the rating is 0 stars and the reward is
// unchanged.
FinishMenu::Rating FinishMenu::RateVictory(int star1HP, int star2HP, int star3HP, int32_t reward) {
    if (star1HP > 0) return {3, reward};
    if (star2HP > 0) return {2, ClampMoney(std::trunc(static_cast<float>(reward) * 0.6f))};
    if (star3HP > 0) return {1, ClampMoney(std::trunc(static_cast<float>(reward) / 3.0f))};
    return {0, reward};
}

// Pays a fifth, rounded down: 100 gives 20 and 99 gives 19.
int32_t FinishMenu::DefeatReward(int32_t reward) {
    return ClampMoney(std::trunc(static_cast<float>(reward) / 5.0f));
}

void FinishMenu::OnVictory() {
    // The flag is shared with OnDefeat, so the first result stands. It also keeps the reward from
    // being cut twice, as 100 to 60 and then to 36.
    if (_shown) return;
    _shown = true;
    ShredderStars* stars = _shredderStars.Get();
    if (stars) stars->Disable(0);
    const int hp1 = stars ? stars->Star1HP : 0, hp2 = stars ? stars->Star2HP : 0,
              hp3 = stars ? stars->Star3HP : 0;
    _menuStar1->UpdateFilling(hp1, true);
    _menuStar2->UpdateFilling(hp2, true);
    _menuStar3->UpdateFilling(hp3, true);
    const Rating rating = RateVictory(hp1, hp2, hp3, _reward);
    // From here on _reward is the payout that NextLevel credits.
    _reward = rating.reward;
    const std::string* titles[] = {nullptr, &_title1StarSprite, &_title2StarSprite, &_title3StarSprite};
    // Entry 0 is null, so a victory without stars leaves the title sprite as it is.
    if (titles[rating.stars]) _titleImg->SetSprite(*titles[rating.stars]);
    _rewardText->SetText(StringTool::GetShortenStringValue(_reward));
    ShowUnlockProgress();
    _claimButtonElement.Enable();
    _blackoutElement.Enable();
    _titleElement.Enable();
    _shineElement.Enable();
    _rewardElement.Enable();
    _menuStarsAppearer->Enable(_starsDelay);
    GetEngine().Events().Emit("finish_shown",
                              {{"result", "victory"}, {"stars", rating.stars}, {"reward", _reward}});
}

void FinishMenu::OnDefeat() {
    if (_shown) return;
    _shown = true;
    if (Shredder* s = _shredder.Get()) s->Broke();
    if (ShredderStars* s = _shredderStars.Get()) s->Disable(0);
    _titleImg->SetSprite(_titleDefeatSprite);
    // As on victory, the level's reward is replaced by the payout, and the text below must show
    // the new value.
    _reward = DefeatReward(_reward);
    _rewardText->SetText(StringTool::GetShortenStringValue(_reward));
    _restartButtonElement.Enable();
    _blackoutElement.Enable();
    _titleElement.Enable();
    _rewardElement.Enable();
    GetEngine().Events().Emit("finish_shown", {{"result", "defeat"}, {"stars", 0}, {"reward", _reward}});
}

// Finds the trap kind the player is working towards and how far this level moves its card. With
// unlock levels 1, 3 and 6, playing level 4 fills the third kind from 1/3 to 2/3, and playing
// level 5 fills it from 2/3 to 1 and unlocks it. The list must be in rising order of UnlockLevel,
// because the clamp below needs a span that is not negative.
FinishMenu::UnlockProgress FinishMenu::ComputeUnlockProgress(const TrapsDataPreset& traps, int levelPlayed) {
    UnlockProgress progress;
    const int next = SaturatingAdd(levelPlayed, 1); // the last level number stays the last
    const auto& list = traps.Traps;
    // When every kind is already unlocked there is nothing to show. An empty list takes this way
    // out too.
    if (std::all_of(list.begin(), list.end(), [next](const TrapData& d) { return d.UnlockLevel < next; })) {
        progress.hidden = true;
        return progress;
    }
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        const TrapData& prev = list[i];
        const TrapData& nextTrap = list[i + 1];
        // Two kinds with the same unlock level would give a span of 0 to divide by.
        if (prev.UnlockLevel == nextTrap.UnlockLevel) continue;
        const bool partial = prev.UnlockLevel < next && next < nextTrap.UnlockLevel;
        // Reaching the unlock level exactly is kept apart from partial progress, because
        // CardFilling ends differently for it.
        const bool unlocking = next == nextTrap.UnlockLevel;
        if (!partial && !unlocking) continue;
        const int span = nextTrap.UnlockLevel - prev.UnlockLevel;
        progress.trapIndex = static_cast<int>(i + 1);
        progress.startValue = (1.0f / static_cast<float>(span)) *
                              static_cast<float>(std::clamp(levelPlayed - prev.UnlockLevel, 0, span));
        progress.finalValue = (1.0f / static_cast<float>(span)) * static_cast<float>(next - prev.UnlockLevel);
        progress.unlocking = unlocking;
        break;
    }
    return progress;
}

// Fills the card for the next trap kind and starts its animation, or switches the card off when
// nothing is left to unlock.
void FinishMenu::ShowUnlockProgress() {
    const UnlockProgress progress = ComputeUnlockProgress(*_trapsPreset, _levelPlayed);
    if (progress.hidden) {
        _card->SetActive(false);
        return;
    }
    // The index may match no trap, in which case the card's contents stay as they are.
    if (const TrapData* next = _trapsPreset->Find(progress.trapIndex)) {
        _cardIconBG->SetSprite(next->TrapSpriteBG);
        _cardIcon->SetSprite(next->TrapSprite);
        _cardNameText->SetText(next->Name);
        _cardFilling->Start(progress.startValue, progress.finalValue, progress.unlocking);
    }
    _cardElement.Enable();
}

// The icon and the percentage are set together so that they cannot disagree.
void FinishMenu::SetCardFill(float fill) {
    _cardIcon->SetFillAmount(fill);
    _cardPercentsText->SetText(Percents(fill));
}

Routine FinishMenu::CardFilling(float startValue, float finalValue, bool unlocking) {
    // The old progress is set before the wait, so the card comes in with it and the gain is seen
    // to fill afterwards.
    SetCardFill(startValue);
    // Holds the filling back until the last menu star has begun to appear, plus 0.2 s.
    co_await RealSeconds{_starsDelay + _menuStarsAppearer->GetHighestAppearDelay() + 0.2f};
    float t = 0.0f;
    float p = 0.0f;
    while (p < 1.0f) {
        t += GetEngine().Time().RealDelta();
        p = _cardFillDuration > 0.0f ? t / _cardFillDuration : 1.0f;
        // An empty curve fills evenly, and the clamp keeps an overshooting curve between the start
        // and final values.
        const float k = std::clamp(_cardFillCurve.Empty() ? p : _cardFillCurve.Evaluate(p), 0.0f, 1.0f);
        SetCardFill(startValue + (finalValue - startValue) * k);
        co_await NextFrame{};
    }
    // Sets the exact end, as the curve need not finish at 1.
    SetCardFill(finalValue);
    if (!unlocking) co_return;
    // An unlocked card loses its background and percentage, and its icon begins the idle scaling.
    _cardIconBG->Object().SetActive(false);
    _iconIdleScaler->SetEnabled(true);
    _percentsAppearer->Disable(0);
}

const UiRect* FinishMenu::ButtonToPress() const {
    // Nothing is offered before a result is shown or after the reward was claimed. Victory enables
    // the claim button and defeat the restart button, and the first pressable one is returned.
    if (!_shown || _claimed) return nullptr;
    for (const MenuElement* e : {&_claimButtonElement, &_restartButtonElement})
        if (Pressable(*e)) return e->_appearController->Object().Get<UiRect>();
    return nullptr;
}

void FinishMenu::NextLevel() {
    // Both panels' buttons land here; the first press claims, later ones (the flight and the
    // wait still running) must neither credit again nor load a second scene.
    if (!_shown || _claimed) return;
    _claimed = true;
    _wallet->AddMoney(static_cast<float>(_reward));
    _wallet->Show();
    _moneyPuller->PullMoney();
    // Sent after the credit, so the balance includes the reward.
    GetEngine().Events().Emit("reward_claimed", {{"reward", _reward}, {"balance", _wallet->Money()}});
    _restartButtonElement.Disable();
    _claimButtonElement.Disable();
    _blackoutElement.Disable();
    _titleElement.Disable();
    _shineElement.Disable();
    _cardElement.Disable();
    _rewardElement.Disable();
    _menuStarsAppearer->Disable(0);
    StartRoutine(Loading());
}

Routine FinishMenu::Loading() {
    // Allows for the wallet's count and the money's flight one after the other, plus 0.2 s, before
    // the scene is replaced.
    co_await RealSeconds{_wallet->AccrualDuration() + _moneyPuller->PullDuration() + 0.2f};
    // A scene run without a LevelManager simply loads itself again.
    if (LevelManager* levels = LevelManager::Instance())
        levels->LoadLevel();
    else
        GetEngine().RequestSceneLoad(GetEngine().CurrentSceneIndex());
}

ShredderStars* FinishMenu::Stars() const {
    return _shredderStars.Get();
}

bool FinishMenu::HasHP() const {
    const ShredderStars* s = _shredderStars.Get();
    return s && (s->Star1HP > 0 || s->Star2HP > 0 || s->Star3HP > 0);
}

// Takes one point from the first star that has any left, in the order 1, 2, 3. With health 2, 1
// and 1, the third hit empties star 2 and the fourth empties star 3 and calls the defeat.
void FinishMenu::DealDamage() {
    if (ShredderStars* s = _shredderStars.Get()) {
        if (s->Star1HP >= 1) {
            s->Star1HP -= 1;
            // The star on screen may be missing; the health is lowered either way.
            if (s->Star1()) s->Star1()->UpdateFilling(s->Star1HP, false);
        } else if (s->Star2HP >= 1) {
            s->Star2HP -= 1;
            if (s->Star2()) s->Star2()->UpdateFilling(s->Star2HP, false);
        } else if (s->Star3HP >= 1) {
            s->Star3HP -= 1;
            if (s->Star3()) s->Star3()->UpdateFilling(s->Star3HP, false);
        }
    }
    // Tested after the point is taken, so the hit that uses up the last health is the one that
    // ends the level. Without a ShredderStars there is no health, and the first hit does.
    if (!HasHP())
        if (GameStatesManager* states = GameStatesManager::Instance()) states->CallDefeat();
}

} // namespace tl
