/*
 * Builds one curve per axis over the point index, then walks the points in order, emitting each
 * one followed by the samples up to the next. All three curves share the same key times, so one
 * time value yields a whole position.
 */
#include "ui/LineSmoother.h"

#include "platform/math/EasingCurve.h"

#include <glm/geometric.hpp>

#include <array>

namespace tl {

namespace {

// Catmull-Rom tangents inside (half the span of the two neighbours, keys one apart); the slope
// to the one neighbour at either end.
EasingCurve CurveOf(const std::vector<glm::vec3>& points, int axis) {
    const size_t n = points.size();
    std::vector<CurveKey> keys(n);
    for (size_t i = 0; i < n; ++i) {
        // A single point keeps a zero tangent. For values 0, 2, 6 the tangents are 2, 3 and 4.
        float tangent = 0.0f;
        if (n > 1) {
            if (i == 0)
                tangent = points[1][axis] - points[0][axis];
            else if (i + 1 == n)
                tangent = points[i][axis] - points[i - 1][axis];
            else
                tangent = 0.5f * (points[i + 1][axis] - points[i - 1][axis]);
        }
        keys[i] = {static_cast<float>(i), points[i][axis], tangent, tangent};
    }
    return EasingCurve(std::move(keys));
}

} // namespace

std::vector<glm::vec3> LineSmoother::SmoothLine(const std::vector<glm::vec3>& inputPoints,
                                                float segmentSize) {
    const std::array<EasingCurve, 3> curves{CurveOf(inputPoints, 0), CurveOf(inputPoints, 1),
                                            CurveOf(inputPoints, 2)};
    std::vector<glm::vec3> line;
    for (size_t i = 0; i < inputPoints.size(); ++i) {
        line.push_back(inputPoints[i]);
        // The last point has no span after it, and a segment size that is not positive would spoil
        // the division; either way only the input point is added.
        if (i + 1 >= inputPoints.size() || !(segmentSize > 0.0f)) continue;
        // A distance of 1 with segments of 0.3 truncates to 3, giving samples at i + 1/3 and i +
        // 2/3; below 2 segments none are added.
        const int segments =
            static_cast<int>(glm::distance(inputPoints[i], inputPoints[i + 1]) / segmentSize);
        for (int s = 1; s < segments; ++s) {
            const float time = static_cast<float>(s) / static_cast<float>(segments) + static_cast<float>(i);
            line.push_back({curves[0].Evaluate(time), curves[1].Evaluate(time), curves[2].Evaluate(time)});
        }
    }
    return line;
}

} // namespace tl
