#pragma once
// A staged end-of-level menu with a counted reward and a wave number.

#include "platform/math/EasingCurve.h"
#include "ui/MenuController.h"

#include <string>

namespace tl {

class OutlinedText;
class Text;

class EndgameMenu : public MenuController {
public:
    // Shows 0 at once, then counts up to `reward` after the reward delay, on real time.
    void SetReward(int reward);
    void SetLevelNumber(int number);

    static void Reflect(TypeBuilder<EndgameMenu>& t);

private:
    Routine Counting(std::string prefix, int target, float delay);

    Ref<Text> _rewardText;
    Ref<OutlinedText> _levelNumber;
    float _rewardDelay = 1.0f;
    float _changingValueDuration = 1.0f;
    EasingCurve _changingValueCurve;
};

} // namespace tl
