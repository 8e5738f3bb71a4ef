#pragma once
// Eased motions the scripted trap kinds share, each a frame-stepped routine on game time. `k` is
// the curve's value at elapsed / duration; a motion ends by setting its target exactly in the
// frame after the step that reached the end.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Transform.h"
#include "platform/time/Routine.h"

#include <glm/gtc/quaternion.hpp>

namespace tl::KindMotion {

// The progress of a step, safe for a zero duration (which ends at the first step).
inline float Progress(float elapsed, float duration) {
    return duration > 0.0f ? elapsed / duration : 1.0f;
}

// Normalised linear interpolation of two rotations, the shorter way round.
inline glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float k) {
    const glm::quat bb = glm::dot(a, b) < 0.0f ? -b : b;
    const glm::quat q = a * (1.0f - k) + bb * k;
    const float len = glm::length(q);
    return len > 1e-6f ? q / len : b;
}

} // namespace tl::KindMotion
