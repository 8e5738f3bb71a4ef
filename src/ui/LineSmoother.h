#pragma once
// Turns a few points into a smooth polyline: each coordinate becomes a cubic curve over the point
// index (a key per point at times 0, 1, 2, ..., tangents from the neighbours), sampled between
// every two points about every `segmentSize` of their distance.

#include <glm/vec3.hpp>

#include <vector>

namespace tl {

class LineSmoother {
public:
    // Every input point, and between points i and i + 1 the n - 1 samples at times i + k / n
    // (k = 1 ... n - 1), where n is their distance over `segmentSize` truncated to an integer.
    static std::vector<glm::vec3> SmoothLine(const std::vector<glm::vec3>& inputPoints, float segmentSize);
};

} // namespace tl
