/*
 * Sorts the keys by time once, then blends the pair around t with the cubic Hermite basis.
 */
#include "platform/math/EasingCurve.h"

#include <algorithm>

namespace tl {

EasingCurve::EasingCurve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
    // Stable, so keys sharing a time keep their given order, stepping from the first one's value
    // to the last's.
    std::stable_sort(_keys.begin(), _keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

EasingCurve EasingCurve::Linear() {
    return EasingCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}
EasingCurve EasingCurve::EaseInOut() {
    return EasingCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

float EasingCurve::Evaluate(float t) const {
    if (_keys.empty()) return 0.0f;
    if (t <= _keys.front().time) return _keys.front().value;
    if (t >= _keys.back().time) return _keys.back().value;
    // The end checks above leave a key on either side of t, so next - 1 exists.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), t,
                                 [](float v, const CurveKey& k) { return v < k.time; });
    const CurveKey& b = *next;
    const CurveKey& a = *(next - 1);
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    const float s = (t - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit of time, so dt scales them to s; EaseInOut at 0.25 gives
    // 0.15625.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

} // namespace tl
