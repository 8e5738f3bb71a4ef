#pragma once
// Pulses the local scale between the authored scale and `_maxScale` along a curve, cycle after
// cycle, on real time. Switching it off leaves the scale where the last frame put it.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

namespace tl {

class IdleScaler : public Component {
public:
    static void Reflect(TypeBuilder<IdleScaler>& t);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    float _cycleDuration = 2.0f;
    glm::vec3 _maxScale{1.0f};
    EasingCurve _curve;

    glm::vec3 _defaultScale{1.0f};
    float _timer = 0.0f;
};

} // namespace tl
