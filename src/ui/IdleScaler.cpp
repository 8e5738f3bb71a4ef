/*
 * Each frame blends every axis from the scale read in OnStart towards `_maxScale` by the curve's
 * value.
 */
#include "ui/IdleScaler.h"

#include "platform/scene/Engine.h"
#include "platform/scene/Transform.h"

namespace tl {

void IdleScaler::Reflect(TypeBuilder<IdleScaler>& t) {
    t.Field("_cycleDuration", &IdleScaler::_cycleDuration)
        .Min(0)
        .Field("_maxScale", &IdleScaler::_maxScale)
        .Field("_curve", &IdleScaler::_curve);
}

void IdleScaler::OnStart() {
    _defaultScale = GetTransform().LocalScale();
}

void IdleScaler::OnFrame() {
    const float r = _timer / _cycleDuration;
    GetTransform().SetLocalScale(_defaultScale + (_maxScale - _defaultScale) * _curve.Evaluate(r));
    // The overshoot is dropped: the next cycle starts at this frame's delta, not at the remainder.
    if (r > 1.0f) _timer = 0.0f;
    _timer += GetEngine().Time().RealDelta();
}

} // namespace tl
