#pragma once
// The player's money during a level: the real balance, saved at once on every change, and the
// counter on screen, which counts from the value it shows to the balance only when asked to (the
// finish screen asks when the first money icon lands, the shop after a purchase).

#include "core/CustomCoroutine.h"
#include "platform/ui/Graphic.h"
#include "ui/AppearController.h"

#include <cstdint>
#include <memory>

namespace tl {

class WalletController : public Component {
public:
    // The balance, never below 0 nor above the largest 32-bit value.
    int32_t Money() const;
    float AccrualDuration() const { return _changingValueDuration; }
    // The value the counter shows right now.
    float ShownMoney() const { return static_cast<float>(_currentMoney); }

    // Changes the balance (negative to pay) and saves it; the counter waits for StartAccrual.
    void AddMoney(float value);
    void StartAccrual();
    void Show();
    void Hide(bool instantly);

    static void Reflect(TypeBuilder<WalletController>& t);

protected:
    void OnCreate() override;

private:
    Routine ChangingValue(double finalValue);
    void SaveMoney();
    void ShowValue(double value);

    Ref<Text> _value;
    int32_t _startMoney = 0;
    float _changingValueDuration = 0.5f;
    Ref<AppearController> _appearer;

    // Kept in double precision: a float balance would round away coins above sixteen million.
    double _actualValue = 0.0;
    double _currentMoney = 0.0;
    bool _accrualed = true;
    std::unique_ptr<CustomCoroutine<double>> _changingValue;
};

// `value` truncated toward zero into [0, INT32_MAX]: money never goes negative or wraps.
int32_t ClampMoney(double value);

} // namespace tl
