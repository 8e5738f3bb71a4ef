/*
 * Checks that the camera's pixel, ray and world conversions undo each other, match the
 * view-projection matrix and follow the world's axis directions. The first two tests run every
 * camera in a table against the same viewport fractions; the last two set fields on a default
 * camera at the origin. Pixels count from the top left with y growing downwards, and a screen
 * point's z is its depth along the view direction.
 */
#include "platform/render/CameraView.h"
#include "platform/math/Euler.h"

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace tl;

namespace {

struct CameraCase {
    const char* label;
    glm::vec3 position;
    glm::vec3 euler; // degrees
    float fov;
    glm::vec2 viewport;
};

const CameraCase CAMERAS[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}, 60, {540, 960}},
    {"game camera looking down the track", {0, 8.5f, -9}, {38, 0, 0}, 55, {540, 960}},
    {"yawed and rolled, landscape", {3, 2, -1}, {10, 135, 20}, 75, {1920, 1080}},
    {"narrow lens far away", {-50, 30, 200}, {25, -170, 0}, 20, {270, 480}},
};

// Fractions let one list serve every viewport size; the corners {0, 0} and {1, 1} lie furthest off
// the view axis.
const glm::vec2 PIXELS[] = {{0, 0}, {0.5f, 0.5f}, {0.1f, 0.9f}, {0.93f, 0.27f}, {1, 1}}; // of the viewport

// Whatever a case does not list, such as the near plane and the fit aspect, keeps CameraView's
// default.
CameraView Make(const CameraCase& c) {
    CameraView v;
    v.position = c.position;
    v.rotation = EulerToQuat(c.euler);
    v.fieldOfView = c.fov;
    return v;
}

void ExpectNear(glm::vec3 a, glm::vec3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

} // namespace

TEST(CameraView, ScreenRaysAndWorldToScreenRoundTrip) {
    for (const CameraCase& c : CAMERAS) {
        SCOPED_TRACE(c.label);
        const CameraView cam = Make(c);
        for (glm::vec2 f : PIXELS) {
            const glm::vec2 pixel = f * c.viewport;
            const Ray ray = cam.ScreenPointToRay(pixel, c.viewport);
            EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
            // Projecting onto Forward measures depth rather than length along a slanted ray, so
            // the same value must hold for corner pixels and the centre.
            EXPECT_NEAR(glm::dot(ray.origin - cam.position, cam.Forward()), cam.nearClip, 1e-4f)
                << "rays start on the near plane";
            for (float distance : {1.0f, 25.0f, 400.0f}) {
                const glm::vec3 world = ray.At(distance);
                const glm::vec3 screen = cam.WorldToScreenPoint(world, c.viewport);
                EXPECT_NEAR(screen.x, pixel.x, 2e-3f * c.viewport.x);
                EXPECT_NEAR(screen.y, pixel.y, 2e-3f * c.viewport.y);
                // The screen point's own z carries the depth needed to get back. Float error grows
                // with distance, so the tolerance does too: about 0.04 at 400 units.
                ExpectNear(cam.ScreenToWorldPoint(screen, c.viewport), world, 1e-4f * (1.0f + distance));
            }
        }
    }
}

TEST(CameraView, ConversionsAgreeWithTheMatricesTheRendererUses) {
    for (const CameraCase& c : CAMERAS) {
        SCOPED_TRACE(c.label);
        const CameraView cam = Make(c);
        const glm::mat4 viewProj = cam.ViewProjection(c.viewport);
        for (glm::vec2 f : PIXELS) {
            const glm::vec3 world = cam.ScreenPointToRay(f * c.viewport, c.viewport).At(10.0f);
            const glm::vec4 clip = viewProj * glm::vec4(world, 1.0f);
            // The divide below only means something for a point in front of the camera, so a w of
            // zero or less ends the test here.
            ASSERT_GT(clip.w, 0.0f);
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * c.viewport.x, f.x * c.viewport.x, 0.05f);
            // The y axis flips on the way to pixels: ndc.y = 1 gives row 0 and ndc.y = -1 gives
            // the full viewport height.
            EXPECT_NEAR((1.0f - ndc.y) * 0.5f * c.viewport.y, f.y * c.viewport.y, 0.05f);
            EXPECT_GT(ndc.z, -1.0f);
            EXPECT_LT(ndc.z, 1.0f);
        }
    }
}

TEST(CameraView, FollowsTheLeftHandedYUpWorld) {
    CameraView cam; // at the origin, looking along +Z
    const glm::vec2 vp(540, 960);
    const glm::vec3 centre = cam.WorldToScreenPoint({0, 0, 5}, vp);
    EXPECT_NEAR(centre.x, 270.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 480.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-5f);
    EXPECT_GT(cam.WorldToScreenPoint({1, 0, 5}, vp).x, 270.0f) << "+X is to the right";
    EXPECT_LT(cam.WorldToScreenPoint({0, 1, 5}, vp).y, 480.0f) << "+Y is up (smaller pixel y)";
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}, vp).z, 0.0f) << "behind the camera";

    // Vertical field of view: the top edge of the screen sits at tan(fov / 2).
    cam.fieldOfView = 90.0f;
    // With 90 degrees, tan(45) = 1, so at depth 5 the view reaches 5 units up and this point lands
    // on pixel row 0.
    EXPECT_NEAR(cam.WorldToScreenPoint({0, 5, 5}, vp).y, 0.0f, 1e-2f);

    // A positive yaw turns the view from +Z towards +X.
    cam.rotation = EulerToQuat({0, 90, 0});
    ExpectNear(cam.Forward(), {1, 0, 0}, 1e-5f);
    ExpectNear(cam.ScreenPointToRay(vp * 0.5f, vp).direction, {1, 0, 0}, 1e-5f);
}

TEST(CameraView, AScreenNarrowerThanTheFitAspectKeepsTheWidthAndSeesMoreHeight) {
    CameraView cam; // at the origin, looking along +Z
    cam.fieldOfView = 60.0f;
    cam.fitWidthAspect = 9.0f / 16.0f;
    const glm::vec3 edge{std::tan(glm::radians(30.0f)) * 9.0f / 16.0f * 5.0f, 0, 5}; // right edge at 9:16
    struct Case {
        glm::vec2 viewport;
        float rightEdgeShare; // of the viewport's width where `edge` is drawn
        bool verticalHolds;
    };
    // The square case traced: at depth 5 the half width is 5 * tan(30) = 2.887 and the edge sits
    // at 1.624, a ratio of 0.5625, so the share is (1 + 0.5625) / 2 = 0.78125.
    const Case cases[] = {
        {{540, 960}, 1.0f, true},       // the fit aspect itself
        {{540, 1170}, 1.0f, false},     // 9:19.5: same width, a taller view
        {{1080, 1080}, 0.78125f, true}, // wider screens keep the vertical field
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.viewport.x << "x" << c.viewport.y);
        EXPECT_NEAR(cam.WorldToScreenPoint(edge, c.viewport).x / c.viewport.x, c.rightEdgeShare, 1e-4f);
        // The exact comparison works because 540 / 960 and 9 / 16 are the same float, and the
        // field must come back unchanged unless the screen is narrower. At 540 x 1170 it opens to
        // about 70 degrees.
        EXPECT_EQ(cam.VerticalFieldOfView(c.viewport) == 60.0f, c.verticalHolds);
        // The renderer's matrices agree with the conversions.
        const glm::vec4 clip = cam.ViewProjection(c.viewport) * glm::vec4(edge, 1.0f);
        EXPECT_NEAR((clip.x / clip.w + 1.0f) * 0.5f, c.rightEdgeShare, 1e-4f);
    }
}
