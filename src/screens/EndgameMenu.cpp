/*
 * Fills the two texts of the end-of-level menu: the wave number at once, and the reward through a
 * coroutine that counts up from 0. The count follows real time and an optional easing curve, and
 * ends on the exact reward.
 */
#include "screens/EndgameMenu.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "ui/OutlinedText.h"

#include <algorithm>
#include <cmath>

namespace tl {

void EndgameMenu::Reflect(TypeBuilder<EndgameMenu>& t) {
    t.Field("_rewardText", &EndgameMenu::_rewardText)
        .Required()
        .Field("_levelNumber", &EndgameMenu::_levelNumber)
        .Required()
        .Field("_rewardDelay", &EndgameMenu::_rewardDelay)
        .Min(0)
        .Field("_changingValueDuration", &EndgameMenu::_changingValueDuration)
        .Min(0)
        .Field("_changingValueCurve", &EndgameMenu::_changingValueCurve)
        .Method("SetReward", &EndgameMenu::SetReward)
        .Method("SetLevelNumber", &EndgameMenu::SetLevelNumber);
}

void EndgameMenu::SetReward(int reward) {
    _rewardText->SetText("0");
    StartRoutine(Counting("", reward, _rewardDelay));
}

void EndgameMenu::SetLevelNumber(int number) {
    _levelNumber->SetText("WAVE " + std::to_string(number));
}

Routine EndgameMenu::Counting(std::string prefix, int target, float delay) {
    co_await RealSeconds{delay};
    const double start = 0.0;
    float t = 0.0f;
    co_await NextFrame{};
    for (;;) {
        t += GetEngine().Time().RealDelta();
        // A duration of zero makes the count finish at its first step instead of dividing by zero.
        const float p = _changingValueDuration > 0.0f ? t / _changingValueDuration : 1.0f;
        const float k =
            std::clamp(_changingValueCurve.Empty() ? p : _changingValueCurve.Evaluate(p), 0.0f, 1.0f);
        Text* text = _rewardText.Get();
        // The end is decided by time and not by the curve, so a curve that stops short of 1 still
        // leaves the exact target.
        if (p >= 1.0f) {
            text->SetText(prefix + std::to_string(target));
            co_return;
        }
        const double v = start + (static_cast<double>(target) - start) * k;
        // Fractions are cut off: a target of 50 at k 0.33 shows 16.
        text->SetText(prefix + std::to_string(static_cast<long long>(std::trunc(v))));
        co_await NextFrame{};
    }
}

} // namespace tl
