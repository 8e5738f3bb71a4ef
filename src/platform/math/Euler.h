#pragma once
// The one place that fixes the world's axes and the Euler-angle convention.
//
// The world is left-handed: +X right, +Y up, +Z forward. An object faces its local +Z.
// Euler angles are in degrees and apply Z first, then X, then Y (q = qY * qX * qZ), so yaw is
// about Y, pitch about X, roll about Z; a positive yaw turns +Z towards +X (clockwise seen from
// above). The renderer builds its view and projection with the left-handed GLM functions.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tl {

inline constexpr glm::vec3 AXIS_RIGHT{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 AXIS_UP{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 AXIS_FORWARD{0.0f, 0.0f, 1.0f};

glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q); // each angle in [0, 360)

// Rotation that turns AXIS_FORWARD to `forward` with `up` kept as upright as possible.
glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up = AXIS_UP);

} // namespace tl
