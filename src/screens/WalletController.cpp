/*
 * Keeps two amounts: the real balance, which AddMoney changes and saves at once, and the shown
 * amount, which the counting coroutine started by StartAccrual brings up to it. OnCreate loads the
 * saved balance or sets the starting one, and both amounts begin equal. _accrualed tells whether
 * the counter has caught up, which decides where the next count starts.
 */
#include "screens/WalletController.h"

#include "core/SaveLoadManager.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "screens/StringTool.h"
#include "ui/GameSounds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace tl {

namespace {
constexpr double MAX_MONEY = std::numeric_limits<int32_t>::max();
}

int32_t ClampMoney(double value) {
    if (!(value > 0.0)) return 0; // NaN too
    // Checked before the cast, because converting a double outside the int32_t range is undefined.
    if (value >= MAX_MONEY) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::trunc(value));
}

void WalletController::Reflect(TypeBuilder<WalletController>& t) {
    t.Field("_value", &WalletController::_value)
        .Required()
        .Field("_startMoney", &WalletController::_startMoney)
        .Min(0)
        .Field("_changingValueDuration", &WalletController::_changingValueDuration)
        .Min(0)
        .Field("_appearer", &WalletController::_appearer)
        .Required()
        .Method("StartAccrual", &WalletController::StartAccrual)
        .Method("Show", &WalletController::Show);
}

void WalletController::OnCreate() {
    _changingValue =
        std::make_unique<CustomCoroutine<double>>(*this, [this](double v) { return ChangingValue(v); });
    if (SaveLoadManager* saves = SaveLoadManager::Instance()) {
        const JsonGeneralData data = saves->GeneralData();
        if (data.MoneyInitialized) {
            _actualValue = ClampMoney(data.Money);
        } else {
            _actualValue = ClampMoney(_startMoney);
            // Saving marks the money as initialized, so a later balance of 0 is kept and not
            // replaced by the starting money.
            SaveMoney();
        }
    } else {
        _actualValue = ClampMoney(_startMoney);
    }
    _currentMoney = _actualValue;
    ShowValue(Money());
}

int32_t WalletController::Money() const {
    return ClampMoney(_actualValue);
}

void WalletController::AddMoney(float value) {
    if (!std::isfinite(value)) return; // a NaN would stick to the balance for good
    // Only a finished count moves the start of the next one. With 100 shown, adding 50 and then 30
    // before StartAccrual leaves the start at 100, so one count runs to 180.
    if (_accrualed) _currentMoney = _actualValue;
    const int32_t before = Money();
    _actualValue = std::clamp(_actualValue + static_cast<double>(value), 0.0, MAX_MONEY);
    _accrualed = false;
    SaveMoney();
    // The change is what the balance really moved by after clamping: paying 50 out of 30 reports
    // -30.
    GetEngine().Events().Emit("money",
                              {{"balance", Money()}, {"change", Money() - static_cast<int64_t>(before)}});
}

void WalletController::SaveMoney() {
    SaveLoadManager* saves = SaveLoadManager::Instance();
    if (!saves) return;
    // The whole record is read first so that its other fields are written back unchanged.
    JsonGeneralData data = saves->GeneralData();
    data.MoneyInitialized = true;
    data.Money = Money();
    saves->SaveGeneralData(data);
}

void WalletController::StartAccrual() {
    _changingValue->Start(_actualValue);
}

void WalletController::Show() {
    _appearer->Enable(0);
}

void WalletController::Hide(bool instantly) {
    if (instantly)
        _appearer->Object().SetActive(false);
    else
        _appearer->Disable(0);
}

void WalletController::ShowValue(double value) {
    _value->SetText(StringTool::GetShortenStringValue(ClampMoney(value)));
}

Routine WalletController::ChangingValue(double finalValue) {
    const double start = _currentMoney;
    float t = 0.0f;
    co_await NextFrame{};
    for (;;) {
        t += GetEngine().Time().RealDelta();
        // A duration of 0 finishes in the first pass. Halfway through, a count from 100 to 180
        // shows 140. p may pass 1 on the last frame, so the value below uses it clamped.
        const float p = _changingValueDuration > 0.0f ? t / _changingValueDuration : 1.0f;
        _currentMoney = start + (finalValue - start) * std::clamp(p, 0.0f, 1.0f);
        ShowValue(_currentMoney);
        if (GameSounds* sounds = GameSounds::Instance())
            sounds->Play(SoundCue::CountUp); // ticks, spaced by its gap
        if (p >= 1.0f) break;
        co_await NextFrame{};
    }
    _currentMoney = finalValue;
    ShowValue(Money());
    _accrualed = true;
}

} // namespace tl
