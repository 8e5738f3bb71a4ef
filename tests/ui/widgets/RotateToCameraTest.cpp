// Billboards in real frames: the facing direction, the per-axis angle limits, the two directions
// and the two frequencies. The sign comes before the camera in the file, so it is created before
// the camera is switched on and has to find it later.

#include "ui/RotateToCamera.h"
#include "WidgetWorld.h"
#include "platform/math/Euler.h"

#include <cmath>

namespace tl {
namespace {

struct BillboardWorld : test::WidgetWorld {
    void LoadSign(const std::string& settings, glm::vec3 camera) {
        Load(test::Fill(R"({"name": "Sign", "components": [{"type": "RotateToCamera", $settings}]},
                           {"name": "Camera", "position": [$x, $y, $z], "components": [{"type": "Camera"}]})",
                        {{"$settings", settings},
                         {"$x", std::to_string(camera.x)},
                         {"$y", std::to_string(camera.y)},
                         {"$z", std::to_string(camera.z)}}));
    }
    glm::vec3 Angles() { return QuatToEuler(Obj("Sign").GetTransform().Rotation()); }
};
struct BillboardFixture : ::testing::Test, BillboardWorld {};

// The camera 10 away from the sign at a yaw, seen from the sign.
glm::vec3 AtYaw(float degrees) {
    const float r = glm::radians(degrees);
    return {10.0f * std::sin(r), 0.0f, 10.0f * std::cos(r)};
}

TEST(RotateToCamera, AnglesOutsideTheLimitSnapToItsNearerEdge) {
    struct Case {
        float angle;
        int limit;
        float expected;
    };
    const Case cases[] = {
        {90, 45, 45},  {300, 45, 315},  {30, 45, 30}, {330, 45, 330}, {180, 45, 180}, // 180 itself is left
        {90, 360, 90}, {300, 360, 300}, {90, 0, 0},   {300, 0, 360},  {0, 0, 0}, // 360 is the same turn as 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(RotateToCamera::ClampAngle(c.angle, c.limit), c.expected)
            << c.angle << " limit " << c.limit;
}

TEST_F(BillboardFixture, FacesTheCameraWithinItsLimits) {
    struct Case {
        const char* settings;
        glm::vec3 camera;
        glm::vec3 angles;
    };
    const Case cases[] = {
        {R"("_yClamp": 45)", AtYaw(90), {0, 45, 0}},
        {R"("_yClamp": 45)", AtYaw(300), {0, 315, 0}},
        {R"("_yClamp": 360)", AtYaw(90), {0, 90, 0}},
        {R"("_yClamp": 0)", AtYaw(90), {0, 0, 0}},
        {R"("_directionMode": "FromCamera")", AtYaw(300), {0, 120, 0}},
        {R"("_directionMode": "FromCamera", "_yClamp": 45)", AtYaw(300), {0, 45, 0}},
        {R"("_yClamp": 360)", {0, 10, 10}, {315, 0, 0}}, // looking up 45 degrees
        {R"("_xClamp": 30)", {0, 10, 10}, {330, 0, 0}},
    };
    for (const Case& c : cases) {
        BillboardWorld f;
        f.LoadSign(c.settings, c.camera);
        f.t.Frames(1);
        const glm::vec3 a = f.Angles();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a[i], c.angles[i], 1e-2f) << c.settings << " axis " << i;
    }
}

TEST_F(BillboardFixture, AtStartTurnsOnceAndSwitchesOffEachFrameFollows) {
    for (const char* mode : {"AtStart", "EachFrame"}) {
        BillboardWorld f;
        f.LoadSign(std::string(R"("_frequencyMode": ")") + mode + "\"", AtYaw(90));
        f.t.Frames(1);
        EXPECT_NEAR(f.Angles().y, 90.0f, 1e-2f) << mode;
        f.Obj("Camera").GetTransform().SetPosition(AtYaw(200));
        f.t.Frames(1);
        const bool follows = std::string(mode) == "EachFrame";
        EXPECT_NEAR(f.Angles().y, follows ? 200.0f : 90.0f, 1e-2f) << mode;
        EXPECT_EQ(f.Get<RotateToCamera>("Sign").Enabled(), follows) << mode;
    }
}

} // namespace
} // namespace tl
