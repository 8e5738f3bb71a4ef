#pragma once
// A curve of keyframes with in and out tangents (cubic Hermite between keys), evaluated at a
// progress value. Outside the first and last key the curve holds the end values.

#include <vector>

namespace tl {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class EasingCurve {
public:
    EasingCurve() = default;
    explicit EasingCurve(std::vector<CurveKey> keys);

    // Straight line from (0, 0) to (1, 1).
    static EasingCurve Linear();
    // Smooth start and end from (0, 0) to (1, 1).
    static EasingCurve EaseInOut();

    float Evaluate(float t) const;
    bool Empty() const { return _keys.empty(); }
    const std::vector<CurveKey>& Keys() const { return _keys; }

private:
    std::vector<CurveKey> _keys; // sorted by time
};

} // namespace tl
