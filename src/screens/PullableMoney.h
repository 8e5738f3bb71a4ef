#pragma once
// One money icon of the reward flight: switched off at rest; a flight fans it out to its own
// random point within the spread radius on the way and gathers it back in to land on the target,
// on real time. Positions are anchored positions in canvas units from the lower-left corner.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/Notification.h"

#include <glm/vec2.hpp>

namespace tl {

class UiRect;

class PullableMoney : public Component {
public:
    // Raised when the icon reaches the target.
    Notification Pulled;

    void Initialize(glm::vec2 targetPos, float spreadRadius, const EasingCurve& moveToTagetCurve,
                    const EasingCurve& spreadCurve, const EasingCurve& gatheringCurve);
    void Pull(glm::vec2 originPos, float duration);

private:
    Routine Flight(glm::vec2 origin, glm::vec2 spread, float duration);

    Ref<UiRect> _rt;
    glm::vec2 _targetPosition{0.0f};
    float _spreadRadius = 0.0f;
    EasingCurve _moveToTargetCurve;
    EasingCurve _spreadCurve;
    EasingCurve _gatheringToTargetCurve;
};

} // namespace tl
