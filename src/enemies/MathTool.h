/*
 * Compares squared lengths, so no square root is needed; a distance equal to the range counts as
 * outside.
 */
#pragma once
// Strict distance tests.

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

namespace tl::MathTool {

inline bool IsVectorInRange(const glm::vec3& v, float range) {
    return glm::dot(v, v) < range * range;
}
inline bool IsVectorInRange(const glm::vec3& a, const glm::vec3& b, float range) {
    return IsVectorInRange(a - b, range);
}

} // namespace tl::MathTool
