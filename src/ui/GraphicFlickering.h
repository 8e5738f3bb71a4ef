#pragma once
// Pulses the alpha of one UI graphic between its authored alpha and `_targetAlpha` along a curve,
// cycle after cycle, on real time so that it keeps blinking while the game is paused. Switching
// it off restores the authored alpha, and the next switch-on starts a fresh cycle.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class Graphic;

class GraphicFlickering : public Component {
public:
    static void Reflect(TypeBuilder<GraphicFlickering>& t);

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnSwitchOff() override;

private:
    Ref<Graphic> _graphic;
    float _cycleDuration = 2.0f;
    float _targetAlpha = 0.3f;
    EasingCurve _curve;

    float _defaultAlpha = 0.0f;
    float _timer = 0.0f;
};

} // namespace tl
