/*
 * Does the perspective maths between viewport pixels and the world. Both directions use the same
 * slopes, the tangent of half the vertical field of view and that times the aspect, so picking,
 * projecting and the projection matrix agree. All of them take the angle from VerticalFieldOfView,
 * which widens it on narrow screens.
 */
#include "platform/render/CameraView.h"

#include "platform/math/Euler.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>

namespace tl {

namespace {
// A viewport without height counts as square, which avoids a division by zero.
float Aspect(glm::vec2 viewport) {
    return viewport.y > 0.0f ? viewport.x / viewport.y : 1.0f;
}

// Keeps the half angle between 0.5 and 89.5 degrees, where its tangent is positive and finite.
float ClampedFieldOfView(float degrees) {
    return std::clamp(degrees, 1.0f, 179.0f);
}

// Maps pixels to -1..1 and flips y, since pixels count downwards: on 540 x 960, (0, 0) becomes
// (-1, 1) and (270, 480) becomes (0, 0).
glm::vec2 ScreenToNdc(glm::vec2 screen, glm::vec2 viewport) {
    const glm::vec2 size = glm::max(viewport, glm::vec2(1.0f));
    return {2.0f * screen.x / size.x - 1.0f, 1.0f - 2.0f * screen.y / size.y};
}
} // namespace

glm::mat4 CameraView::View() const {
    const glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

float CameraView::VerticalFieldOfView(glm::vec2 viewport) const {
    const float authored = ClampedFieldOfView(fieldOfView);
    const float aspect = Aspect(viewport);
    // Widening starts only below fitWidthAspect. With 90 degrees, fitWidthAspect 1 and a 500 x
    // 1000 viewport, the half tangent 1 becomes 2, giving about 126.9 degrees.
    if (fitWidthAspect <= 0.0f || aspect >= fitWidthAspect) return authored;
    // The half width at unit distance stays what it is at fitWidthAspect.
    const float tanHalf = std::tan(glm::radians(authored) * 0.5f) * fitWidthAspect / aspect;
    return ClampedFieldOfView(glm::degrees(2.0f * std::atan(tanHalf)));
}

glm::mat4 CameraView::Projection(glm::vec2 viewport) const {
    const float fov = glm::radians(VerticalFieldOfView(viewport));
    return glm::perspectiveLH_NO(fov, Aspect(viewport), nearClip, farClip);
}

glm::vec3 CameraView::Forward() const {
    return rotation * AXIS_FORWARD;
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const {
    // A point on the image plane at unit view distance, built from the frustum slopes directly;
    // no matrix inverse, so rays stay exact for far-away picks.
    const glm::vec2 ndc = ScreenToNdc(screen, viewport);
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView(viewport)) * 0.5f);
    const glm::vec3 local(ndc.x * tanHalf * Aspect(viewport), ndc.y * tanHalf, 1.0f);
    Ray ray;
    ray.direction = glm::normalize(rotation * local);
    // Starts the ray on the near plane. The normalised z is the cosine to the view axis: for local
    // (0.75, 0, 1) it is 0.8, so a near clip of 0.3 lies 0.375 along the ray.
    ray.origin = position + ray.direction * (nearClip / glm::normalize(local).z);
    return ray;
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewport) const {
    const glm::vec3 local = glm::inverse(rotation) * (world - position);
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView(viewport)) * 0.5f);
    const float depth = local.z;
    // Avoids dividing by zero in the camera's own plane. A negative depth stays negative, so
    // points behind the camera come out mirrored and callers must check z before using x and y.
    const float w = std::abs(depth) > 1e-6f ? depth : 1e-6f;
    const glm::vec2 ndc(local.x / (w * tanHalf * Aspect(viewport)), local.y / (w * tanHalf));
    return {(ndc.x + 1.0f) * 0.5f * viewport.x, (1.0f - ndc.y) * 0.5f * viewport.y, depth};
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 viewport) const {
    const glm::vec2 ndc = ScreenToNdc(glm::vec2(screen), viewport);
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView(viewport)) * 0.5f);
    // Slopes are per unit of depth, so multiplying by screen.z gives the offset at that distance;
    // this undoes WorldToScreenPoint.
    const glm::vec3 local(ndc.x * tanHalf * Aspect(viewport) * screen.z, ndc.y * tanHalf * screen.z,
                          screen.z);
    return position + rotation * local;
}

} // namespace tl
