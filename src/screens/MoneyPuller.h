#pragma once
// The reward's flight to the wallet: a burst of money icons from the reward on the finish panel
// to the wallet counter. The first icon to land starts the counter's count-up.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Canvas;
class PullableMoney;
class UiRect;
class WalletController;

class MoneyPuller : public Component {
public:
    void PullMoney();
    float PullDuration() const { return _maxDuration; }

    static void Reflect(TypeBuilder<MoneyPuller>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void OnPulled();
    // Where a rectangle sits, in the canvas units the icons are placed in.
    glm::vec2 CanvasPosition(const UiRect& rect) const;

    Ref<Canvas> _canvas;
    Ref<UiRect> _target;
    Ref<UiRect> _origin;
    float _spreadRadiusInPercents = 0.3f;
    float _minDuration = 1.2f;
    float _maxDuration = 1.5f;
    EasingCurve _moveToTargetCurve;
    EasingCurve _spreadCurve;
    EasingCurve _gatheringToTargetCurve;
    Ref<WalletController> _wallet;

    float _radius = 0.0f;
    bool _accrualed = true;
    std::vector<Ref<PullableMoney>> _pullableMoney;
};

} // namespace tl
