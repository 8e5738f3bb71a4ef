#pragma once
// A perspective camera as plain data: where it is, where it looks (its local +Z), the vertical
// field of view and clip distances, plus the conversions between screen pixels and the world.
// With `fitWidthAspect` set, a screen narrower than that aspect (width / height) keeps the width
// of the world the field of view shows at that aspect and sees more above and below instead, so
// a tall phone cuts nothing off at the sides.
// Screen points are in pixels of the given viewport with the origin at the top left, like the
// pointer positions in InputState; the z of a screen point is the distance along the view axis.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tl {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f}; // unit length

    glm::vec3 At(float distance) const { return origin + direction * distance; }
};

struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;   // vertical, degrees
    float fitWidthAspect = 0.0f; // 0: the vertical field holds on every screen
    float nearClip = 0.3f;
    float farClip = 1000.0f;

    // Matrices (left-handed, OpenGL clip depth -1..1)
    glm::mat4 View() const;
    glm::mat4 Projection(glm::vec2 viewport) const;
    glm::mat4 ViewProjection(glm::vec2 viewport) const { return Projection(viewport) * View(); }
    glm::vec3 Forward() const;
    // The vertical field of view on this viewport, in degrees.
    float VerticalFieldOfView(glm::vec2 viewport) const;

    // Conversions
    Ray ScreenPointToRay(glm::vec2 screen, glm::vec2 viewport) const;
    // x, y in pixels; z the view-axis distance (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world, glm::vec2 viewport) const;
    // The world point `screen.z` in front of the camera along the view axis under the pixel.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen, glm::vec2 viewport) const;
};

} // namespace tl
