/*
 * Turns a catalogue entry, a star count and a state into what a card shows, and carries out the
 * purchase of a star. Initialize comes first, then SetCardState, then UpdateButtonStatus, since
 * each reads what the one before stored. A press runs OnUpgradeTrap, which takes the money, calls
 * Upgrade and has the menu save the levels and refresh the buttons of its cards.
 * _currentUpgradeLevel ties this together: it is the number of stars bought and also the index of
 * the next star and its price. The scale animations run apart from this, as two coroutines over
 * one routine.
 */
#include "screens/ShopCard.h"

#include "core/SaveLoadManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Graphic.h"
#include "screens/ShopMenu.h"
#include "screens/SwipeSelector.h"
#include "screens/WalletController.h"
#include "ui/AppearController.h"
#include "ui/CustomButton.h"
#include "ui/GameSounds.h"
#include "ui/Icon.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tl {

ShopCard::ShopCard() = default;
ShopCard::~ShopCard() = default;

// _orangeNameBackSprite is the one field here not marked as required.
void ShopCard::Reflect(TypeBuilder<ShopCard>& t) {
    t.Field("_scalableElement", &ShopCard::_scalableElement)
        .Required()
        .Field("_lockIcon", &ShopCard::_lockIcon)
        .Required()
        .Field("_lockCover", &ShopCard::_lockCover)
        .Required()
        .Field("_cardBG", &ShopCard::_cardBG)
        .Required()
        .Field("_nameBG", &ShopCard::_nameBG)
        .Required()
        .Field("_iconBG", &ShopCard::_iconBG)
        .Required()
        .Field("_icon", &ShopCard::_icon)
        .Required()
        .Field("_orangeNameBackSprite", &ShopCard::_orangeNameBackSprite)
        .Field("_nameText", &ShopCard::_nameText)
        .Required()
        .Field("_percentsText", &ShopCard::_percentsText)
        .Required()
        .Field("_lineText", &ShopCard::_lineText)
        .Required()
        .Field("_starTemplate", &ShopCard::_starTemplate)
        .Required()
        .Field("_starsParent", &ShopCard::_starsParent)
        .Required()
        .Field("_buttonLockCover", &ShopCard::_buttonLockCover)
        .Required()
        .Field("_buttonAppearer", &ShopCard::_buttonAppearer)
        .Required()
        .Field("_button", &ShopCard::_button)
        .Required()
        .Field("_buttonPriceText", &ShopCard::_buttonPriceText)
        .Required()
        .Method("OnCardClicked", &ShopCard::OnCardClicked)
        .Method("OnUpgradeTrap", &ShopCard::OnUpgradeTrap);
}

CustomButton* ShopCard::Button() const {
    return _button.Get();
}

const std::string& ShopCard::LineText() const {
    return _lineText->GetText();
}

namespace {

// Works byte by byte. The unsigned char parameter matters: std::toupper is undefined for negative
// values, which a plain char can hold for bytes above 127.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

} // namespace

// Static and built from its arguments alone, so it needs no card. With 3 stars in total, level 0
// gives "3 STARS: ", level 1 gives "2 MORE STARS: " and level 2 gives "1 MORE STAR: ", each
// followed by the upgraded name in capitals.
std::string ShopCard::Line(const TrapData& data, ShopCardState state, int upgradeLevel) {
    switch (state) {
    case ShopCardState::Locked:
    case ShopCardState::InProgress:
        return "UNLOCKS AT LEVEL " + std::to_string(data.UnlockLevel);
    case ShopCardState::Unlocked: {
        // A star by itself changes no trap: the last one places the fully upgraded form.
        const int left = std::max(data.FullUpgradeLevel() - std::max(upgradeLevel, 0), 0);
        // An empty result makes ShowLine switch the text object off.
        if (data.FullUpgrade.empty() || left == 0) return "";
        const char* stars = left == 1 ? " STAR: " : " STARS: ";
        return std::to_string(left) + (upgradeLevel > 0 ? " MORE" : "") + stars + Upper(data.FullUpgrade);
    }
    case ShopCardState::FullyUpgraded:
        return data.FullUpgrade.empty() ? "" : Upper(data.FullUpgrade) + "!";
    }
    return "";
}

void ShopCard::ShowLine() {
    Text& line = *_lineText;
    line.SetText(Line(_data, _state, _currentUpgradeLevel));
    line.Object().SetActive(!line.GetText().empty());
}

bool ShopCard::ButtonEnabled() const {
    return _button->IsEnabled;
}

// Without a wallet the balance reads as 0, so a card with a positive price cannot be bought.
int ShopCard::Balance() const {
    const WalletController* wallet = _wallet.Get();
    return wallet ? wallet->Money() : 0;
}

void ShopCard::Initialize(const TrapData& data, int trapIndex, int upgradeLevel, ShopMenu* menu,
                          SwipeSelector* selector, WalletController* wallet) {
    // Both run Scaling but are kept apart, so that each direction can ignore a repeat of itself
    // and stop the other.
    _upscaling = std::make_unique<CustomCoroutine<glm::vec3, float, const EasingCurve*>>(
        *this, [this](glm::vec3 s, float d, const EasingCurve* c) { return Scaling(s, d, c); });
    _unscaling = std::make_unique<CustomCoroutine<glm::vec3, float, const EasingCurve*>>(
        *this, [this](glm::vec3 s, float d, const EasingCurve* c) { return Scaling(s, d, c); });
    _data = data;
    // Taken before the carousel enlarges the card; read later, it would make Unscale return to an
    // enlarged size.
    _defaultScale = _scalableElement->GetTransform().LocalScale();
    _trapIndex = trapIndex;
    _nameText->SetText(Upper(data.Name));
    _icon->SetSprite(data.TrapSprite);
    _iconBG->SetSprite(data.TrapSpriteBG);
    _currentUpgradeLevel = std::max(upgradeLevel, 0);

    Icon* star = _starTemplate.Get();
    SceneObject* parent = _starsParent.Get();
    for (int k = 0; k < data.FullUpgradeLevel(); ++k) {
        SceneObject* copy = GetScene().Clone(star->Object(), parent);
        if (!copy) break;
        copy->SetName("Star" + std::to_string(k + 1));
        copy->SetActive(true); // the template itself may be authored switched off
        Icon* icon = copy->Get<Icon>();
        _stars.emplace_back(icon);
        // Restores the stars already bought: level 2 of 3 fills the copies with k 0 and 1.
        if (icon && k < _currentUpgradeLevel) icon->EnableFullSprite(true);
    }
    // Prices are indexed by stars already bought, so entry 0 is the price of the first star. At
    // the full level there is no next price and _upgradePrice stays 0.
    if (_currentUpgradeLevel < data.FullUpgradeLevel())
        _upgradePrice = data.StarsPrices[static_cast<size_t>(_currentUpgradeLevel)];
    _menu = menu;
    _selector = selector;
    _wallet = wallet;
}

void ShopCard::OnCardClicked() {
    if (SwipeSelector* selector = _selector.Get()) selector->ClickSelect(*this);
}

void ShopCard::OnUpgradeTrap() {
    // The button is enabled only while the balance covers the price, but two presses can come in
    // one frame, or during the counter's count-down: the balance decides at the press itself.
    WalletController* wallet = _wallet.Get();
    if (!wallet || _state != ShopCardState::Unlocked || Balance() < _upgradePrice) return;
    // Kept because Upgrade replaces _upgradePrice with the price of the next star, while the event
    // must report what was paid.
    const int price = _upgradePrice;
    ShopMenu* menu = _menu.Get();
    {
        // The lower balance and the new star are one write: a crash between two writes would
        // keep the payment without the star.
        SaveLoadManager::SaveBatch purchase(SaveLoadManager::Instance());
        wallet->AddMoney(static_cast<float>(-price));
        // Has to precede SaveUpgrades, which reads the new level back from this card.
        Upgrade();
        if (menu) menu->SaveUpgrades();
    }
    wallet->StartAccrual();
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::ShopBuy);
    GetEngine().Events().Emit("shop_buy", {{"kind", _trapIndex},
                                           {"name", _data.Name},
                                           {"level", _currentUpgradeLevel},
                                           {"price", price},
                                           {"balance", wallet->Money()}});
    if (menu) {
        menu->CountPurchase();
        // The lower balance can put the stars of other cards out of reach, and this card now has
        // another price or none.
        menu->UpdateCardsButtons();
    }
}

// With 1 of 3 stars bought, this fills _stars[1], raises the level to 2 and takes StarsPrices[2]
// as the next price. It neither checks nor takes money; OnUpgradeTrap does both.
void ShopCard::Upgrade() {
    if (_currentUpgradeLevel < static_cast<int>(_stars.size()))
        if (Icon* star = _stars[static_cast<size_t>(_currentUpgradeLevel)].Get())
            star->EnableFullSprite(false);
    _currentUpgradeLevel += 1;
    if (_currentUpgradeLevel < FullUpgradeLevel()) {
        _upgradePrice = _data.StarsPrices[static_cast<size_t>(_currentUpgradeLevel)];
        ShowLine();
        return;
    }
    _upgradePrice = 0;
    ApplyFullUpgradeLook();
    // Set before ShowLine, which picks the text by state; it also makes the next
    // UpdateButtonStatus disable the button.
    _state = ShopCardState::FullyUpgraded;
    ShowLine();
}

void ShopCard::ApplyFullUpgradeLook() {
    _cardBG->SetSprite(_data.FullyUpgradedSprite);
    _nameBG->SetSprite(_orangeNameBackSprite);
    _iconBG->Object().SetActive(false);
}

void ShopCard::SetCardState(ShopCardState state) {
    // Parts are only switched on: what a state leaves alone keeps its authored look.
    switch (state) {
    case ShopCardState::Locked:
        _lockIcon->SetActive(true);
        _lockCover->SetActive(true);
        break;
    case ShopCardState::InProgress:
        _icon->Object().SetActive(true);
        break;
    case ShopCardState::Unlocked:
        _icon->Object().SetActive(true);
        _starsParent->SetActive(true);
        break;
    case ShopCardState::FullyUpgraded:
        _starsParent->SetActive(true);
        ApplyFullUpgradeLook();
        break;
    }
    // Stored before ShowLine for the same reason as in Upgrade: the text depends on it.
    _state = state;
    ShowLine();
}

// Takes a share from 0 to 1. The percentage is cut, not rounded, so 2/3 shows as 66%.
void ShopCard::SetUnlockProgress(float value) {
    _icon->SetFillAmount(value);
    _percentsText->Object().SetActive(true);
    _percentsText->SetText(std::to_string(static_cast<int>(value * 100.0f)) + "%");
}

// Reads the state, the balance and the price, so it has to be called again after a change to one
// of them. BuildCards passes instant for the first look, and later refreshes do not.
void ShopCard::UpdateButtonStatus(bool instant) {
    AppearController& appearer = *_buttonAppearer;
    if (_state != ShopCardState::Unlocked) {
        _button->IsEnabled = false;
        if (instant)
            appearer.Object().SetActive(false);
        else
            appearer.Disable(0.0f);
        return;
    }
    // A balance equal to the price is enough: 50 against 50 leaves the button enabled.
    const bool covered = Balance() < _upgradePrice;
    _button->IsEnabled = !covered;
    _buttonLockCover->SetActive(covered);
    if (!covered) {
        if (IsActiveAndEnabled())
            appearer.SetManualAppearStep(1.0f);
        else
            appearer.Enable(0.0f);
    }
    _buttonPriceText->SetText(std::to_string(_upgradePrice));
}

// The multiplier applies to a scale of one, not to _defaultScale: with a default of 0.8, a
// multiplier of 1.2 gives 1.2 and not 0.96.
void ShopCard::Upscale(float finalScaleMult) {
    _scalableElement->GetTransform().SetLocalScale(glm::vec3(1.0f) * finalScaleMult);
}

void ShopCard::Upscale(float finalScaleMult, float duration, const EasingCurve& curve) {
    // A repeat during the animation is dropped, so the running one keeps its target and duration.
    // The pointer is null until Initialize has run, as on the template.
    if (!_upscaling || _upscaling->IsProcessing()) return;
    // Otherwise two routines would write the same scale in one frame.
    if (_unscaling) _unscaling->Stop();
    // The routine keeps the address of the curve across frames, so the curve must outlive the
    // animation.
    _upscaling->Start(glm::vec3(1.0f) * finalScaleMult, duration, &curve);
}

void ShopCard::Unscale() {
    _scalableElement->GetTransform().SetLocalScale(_defaultScale);
}

// Mirrors the animated Upscale, with the scale stored by Initialize as its target.
void ShopCard::Unscale(float duration, const EasingCurve& curve) {
    if (!_unscaling || _unscaling->IsProcessing()) return;
    if (_upscaling) _upscaling->Stop();
    _unscaling->Start(_defaultScale, duration, &curve);
}

Routine ShopCard::Scaling(glm::vec3 finalScale, float duration, const EasingCurve* curve) {
    SceneObject* scalable = _scalableElement.Get();
    const glm::vec3 start = scalable->GetTransform().LocalScale();
    co_await NextFrame{};
    float t = 0.0f;
    for (;;) {
        t += GetEngine().Time().Delta();
        // A duration of zero or less counts as finished, which also avoids the division.
        const float p = duration > 0.0f ? t / duration : 1.0f;
        if (p >= 1.0f) {
            // Writes the exact target, whatever value the curve has at its end.
            scalable->GetTransform().SetLocalScale(finalScale);
            co_return;
        }
        const float k = curve->Empty() ? p : curve->Evaluate(p);
        scalable->GetTransform().SetLocalScale(start + (finalScale - start) * k);
        co_await NextFrame{};
    }
}

// A stopped animation leaves the scale where it was; it is not put back to the default here.
void ShopCard::OnSwitchOff() {
    if (_upscaling) _upscaling->Stop();
    if (_unscaling) _unscaling->Stop();
}

} // namespace tl
