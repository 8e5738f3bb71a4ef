// The idle animations in real frames: the alpha pulse and the scale pulse on real time (cycle
// restarts, pause, switch-off), and the per-frame spin.

#include "WidgetWorld.h"
#include "platform/math/Euler.h"
#include "platform/ui/Graphic.h"
#include "ui/GraphicFlickering.h"
#include "ui/IdleScaler.h"

namespace tl {
namespace {

// 1/16 s frames and quarter-second cycles keep every progress value exact.
constexpr float DT = 1.0f / 16.0f;

struct PulseWorld : test::WidgetWorld {
    void LoadPulses(const std::string& curve = R"("linear")") {
        Load(test::Fill(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Hint", "components": [{"type": "UiRect"}, {"type": "Text", "_color": [1, 0.5, 0, 0.8]},
                     {"type": "GraphicFlickering", "_graphic": {"ref": "Canvas/Hint"}, "_cycleDuration": 0.25,
                      "_targetAlpha": 0.3, "_curve": $curve}]},
                  {"name": "Icon", "scale": [2, 2, 2], "components": [{"type": "UiRect"},
                     {"type": "IdleScaler", "_cycleDuration": 0.25, "_maxScale": [3, 4, 2], "_curve": $curve}]},
                  {"name": "Wheel", "components": [{"type": "UiRect"}, {"type": "UIRotator", "_rotationSpeed": 3}]}]})",
                        {{"$curve", curve}}));
    }
    float Alpha() { return Get<Text>("Canvas/Hint").GetColor().a; }
    glm::vec3 Scale() { return Obj("Canvas/Icon").GetTransform().LocalScale(); }
};
struct PulseFixture : ::testing::Test, PulseWorld {};

TEST_F(PulseFixture, CyclesRunOnRealTimeAndRestartAfterPassingTheEnd) {
    LoadPulses();
    t.engine.Time().SetTimeScale(0.0f); // a paused game
    // The frame's step sees the progress before it adds the frame's time: 0, 1/4, ..., 1 (not
    // past the end, so no restart), 5/4 (held at the curve's end, restart), then 1/4 again.
    const float progress[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f, 0.25f, 0.5f};
    for (float r : progress) {
        t.Frames(1, DT);
        EXPECT_FLOAT_EQ(Alpha(), 0.8f + (0.3f - 0.8f) * r) << r;
        EXPECT_EQ(Scale(), glm::vec3(2.0f) + (glm::vec3(3, 4, 2) - glm::vec3(2.0f)) * r) << r;
    }
    EXPECT_EQ(Get<Text>("Canvas/Hint").GetColor().g, 0.5f); // only the alpha changes
}

TEST_F(PulseFixture, AlphaFollowsAnOvershootingCurveUnclamped) {
    LoadPulses("[[0, 0], [1, 2]]");
    t.Frames(5, DT); // progress 1 on the fifth frame: the curve gives 2
    EXPECT_FLOAT_EQ(Alpha(), 0.8f + (0.3f - 0.8f) * 2.0f);
}

TEST_F(PulseFixture, SwitchingOffRestoresTheAlphaButNotTheScale) {
    LoadPulses();
    t.Frames(3, DT);
    const glm::vec3 pulsed = Scale();
    GraphicFlickering& blink = Get<GraphicFlickering>("Canvas/Hint");
    IdleScaler& pulse = Get<IdleScaler>("Canvas/Icon");
    blink.SetEnabled(false);
    pulse.SetEnabled(false);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    EXPECT_EQ(Scale(), pulsed);
    t.Frames(4, DT);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    EXPECT_EQ(Scale(), pulsed);

    // Back on, the blink starts a fresh cycle from the authored alpha.
    blink.SetEnabled(true);
    t.Frames(1, DT);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
    t.Frames(1, DT);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f + (0.3f - 0.8f) * 0.25f);

    // Switching the object off counts as switching the blink off.
    t.Frames(1, DT);
    Obj("Canvas/Hint").SetActive(false);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f);
}

TEST_F(PulseFixture, TheSpinIsClockwiseAndPerFrameWhateverTheFrameTime) {
    for (float dt : {1.0f / 60.0f, 1.0f / 20.0f}) {
        PulseWorld f;
        f.LoadPulses();
        f.t.Frames(10, dt);
        const glm::vec3 angles = QuatToEuler(f.Obj("Canvas/Wheel").GetTransform().LocalRotation());
        EXPECT_NEAR(angles.z, 360.0f - 30.0f, 1e-3f) << dt;
        EXPECT_NEAR(angles.x, 0.0f, 1e-3f);
        EXPECT_NEAR(angles.y, 0.0f, 1e-3f);
    }
}

} // namespace
} // namespace tl
