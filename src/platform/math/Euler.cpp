/*
 * Converts between Euler degrees and quaternions, and builds a facing rotation from a direction.
 * QuatToEuler takes apart the matrix of the product that EulerToQuat forms, so the factor order
 * must change in both together.
 */
#include "platform/math/Euler.h"

#include <cmath>

namespace tl {

glm::quat EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, AXIS_RIGHT);
    const glm::quat qy = glm::angleAxis(r.y, AXIS_UP);
    const glm::quat qz = glm::angleAxis(r.z, AXIS_FORWARD);
    return qy * qx * qz;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
    // Inverse of R = Ry * Rx * Rz: m[2][1] (row 1, column 2 in column-major) is -sin(x).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine just past 1, where asin would return NaN.
    const float sx = glm::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else { // gimbal lock: put everything into yaw
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    // asin and atan2 also give negative angles, which move up a turn: -90 becomes 270.
    for (int i = 0; i < 3; ++i) {
        d[i] = std::fmod(d[i], 360.0f);
        if (d[i] < 0.0f) d[i] += 360.0f;
    }
    return d;
}

glm::quat LookRotation(const glm::vec3& forward, const glm::vec3& up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = forward / len;
    glm::vec3 r = glm::cross(up, f);
    // With forward parallel to up the cross product vanishes; for straight up and the default up,
    // this gives (-1, 0, 0) as right.
    if (glm::length(r) < 1e-6f) r = glm::cross(AXIS_FORWARD, f);
    if (glm::length(r) < 1e-6f) r = AXIS_RIGHT;
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    // The columns are where local X, Y and Z end up.
    return glm::quat_cast(glm::mat3(r, u, f));
}

} // namespace tl
