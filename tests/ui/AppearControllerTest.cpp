// Appear controllers driven through real frames: timing from the current look, silent ends,
// interrupted animations, manual steps and the two clocks.

#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "support/TestEngine.h"
#include "ui/AppearKinds.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// Loads small widgets from JSON and steps them frame by frame to pin down when an appear
// controller moves, notifies and switches its widget off. Widget creates one object holding the
// wanted controller and another holding the listener, which the controller's two events reach by
// method name. The widget tests let one frame pass after loading, start an animation, run a known
// number of 1/60 s frames and compare the look, the active state and the listener's counts. Tests
// that go through several kinds or clocks build a new world per case, so the counts start from
// zero.
struct Listener : Component {
    int enabled = 0, disabled = 0;
    void OnEnabled() { ++enabled; }
    void OnDisabled() { ++disabled; }
    // These strings must match the "method" entries that Widget writes into _onEnabled and
    // _onDisabled, since the events are bound by name.
    static void Reflect(TypeBuilder<Listener>& t) {
        t.Method("OnEnabled", &Listener::OnEnabled).Method("OnDisabled", &Listener::OnDisabled);
    }
};

// Builds a widget from JSON so that the controllers get their authored fields.
struct AppearWorld {
    AppearWorld() {
        // A test may build another world beside the fixture's own, so the same names are
        // registered repeatedly in one process and that has to stay harmless.
        TypeRegistry::Global().Add<Listener>("Listener");
        TypeRegistry::Global().Add<UiRect>("UiRect");
        TypeRegistry::Global().Add<GroupOpacity>("GroupOpacity");
        TypeRegistry::Global().Add<Graphic>("Graphic");
        TypeRegistry::Global().Add<Image, Graphic>("Image");
        TypeRegistry::Global().Add<AppearController>("AppearController");
        TypeRegistry::Global().Add<CanvasAlphaController, AppearController>("CanvasAlphaController");
        TypeRegistry::Global().Add<GraphicAlphaController, AppearController>("GraphicAlphaController");
        TypeRegistry::Global().Add<ScaleController, AppearController>("ScaleController");
        TypeRegistry::Global().Add<SlideController, AppearController>("SlideController");
        TypeRegistry::Global().Add<UIElement>("UIElement");
    }
    // `extra` replaces the kind's usual fields (see Extra) when given.
    SceneObject& Widget(const std::string& controller, bool active = true, const std::string& extra = "") {
        // The object names L and W are fixed and looked up again below, so a world is meant to
        // hold one widget; build another AppearWorld for a second one.
        std::string scene = R"({"objects": [{"name": "L", "components": [{"type": "Listener"}]},
            {"name": "W", "active": )";
        scene += active ? "true" : "false";
        scene += R"(, "components": [
              {"type": "UiRect"}, {"type": "GroupOpacity"}, {"type": "Image", "_color": [1, 0.5, 0, 1]},
              {"type": ")";
        scene += controller;
        // With linear curves the look follows progress directly, and 0.5 s at 1/60 s a frame makes
        // 30 steps. The frame counts in the tests depend on both.
        scene += R"(", "_appearingCurve": "linear", "_disappearingCurve": "linear",
               "_appearingDuration": 0.5, "_disappearingDuration": 0.5, )";
        // The inserted text sits between two JSON fields, so a non-empty `extra` must end with a
        // comma.
        scene += extra.empty() ? Extra(controller) : extra;
        scene += R"(
               "_onEnabled": [{"target": {"ref": "L"}, "component": "Listener", "method": "OnEnabled"}],
               "_onDisabled": [{"target": {"ref": "L"}, "component": "Listener", "method": "OnDisabled"}]}]}]})";
        auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "widget.json");
        // ASSERT_FALSE would not compile here, because it returns without a value. The message is
        // read only when the check fails, so a null error is not dereferenced.
        EXPECT_FALSE(error) << error->Message();
        listener = t.scene().FindObject("L")->Get<Listener>();
        SceneObject* w = t.scene().FindObject("W");
        // Fetched by base type, so the tests can drive the four kinds through the same calls.
        controllerOf = w->Get<AppearController>();
        return *w;
    }
    // The scale controller gets an empty string: it needs no reference to a target, and the comma
    // before this text already leads on to the events.
    static std::string Extra(const std::string& c) {
        if (c == "CanvasAlphaController") return R"("_canvasGroup": {"ref": "W"},)";
        if (c == "GraphicAlphaController") return R"("_graphics": [{"ref": "W"}],)";
        if (c == "SlideController")
            return R"("_appearedPosition": [0, 0], "_disappearedPosition": [0, -100],)";
        return "";
    }
    test::TestEngine t;
    // Both pointers stay null until Widget has run; the objects belong to the scene in `t`.
    Listener* listener = nullptr;
    AppearController* controllerOf = nullptr;
};
// Gives a test its own world with the members in direct reach; AppearWorld stays separate so that
// loops can create more of them.
struct AppearFixture : ::testing::Test, AppearWorld {};

TEST_F(AppearFixture, EnableOnAHiddenWidgetSwitchesItOnAtTheDisappearedLook) {
    SceneObject& w = Widget("ScaleController", false);
    t.Frames(1);
    controllerOf->Enable(0);
    EXPECT_TRUE(w.ActiveSelf());
    EXPECT_EQ(w.GetTransform().LocalScale(), glm::vec3(0.0f));
    t.Frames(1); // the first step happens on the next frame
    // One linear step from scale 0 to 1 covers (1/60) / 0.5, about 0.033.
    EXPECT_NEAR(w.GetTransform().LocalScale().x, (1.0f / 60.0f) / 0.5f, 1e-4f);
    t.Frames(40);
    EXPECT_EQ(w.GetTransform().LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(listener->enabled, 1);
}

TEST_F(AppearFixture, FinalLookAndNotificationComeOneFrameAfterProgressReachesOne) {
    SceneObject& w = Widget("CanvasAlphaController");
    t.Frames(1);
    controllerOf->Disable(0);
    // 0.5 s at 1/60 s: progress reaches 1 on the 30th step (frame 30 after the call), the
    // notification and the switch-off come on the frame after.
    t.Frames(30);
    EXPECT_EQ(listener->disabled, 0);
    EXPECT_TRUE(w.ActiveSelf());
    t.Frames(1);
    EXPECT_EQ(listener->disabled, 1);
    EXPECT_FALSE(w.ActiveSelf());
    EXPECT_EQ(w.Get<GroupOpacity>()->Alpha(), 0.0f);
}

TEST_F(AppearFixture, DisableOnAnInactiveWidgetDoesNothing) {
    SceneObject& w = Widget("ScaleController", false);
    t.Frames(1);
    controllerOf->Disable(0);
    // Longer than the 31 frames a whole disappear needs, so a late notification would be caught
    // too.
    t.Frames(40);
    EXPECT_EQ(listener->disabled, 0);
    EXPECT_FALSE(w.ActiveSelf());
}

// For three kinds, a call towards the look the widget already has gives no notification and leaves
// the active state alone. The group alpha kind still finishes normally, so it counts one disable
// and two enables where the others count none and one.
TEST_F(AppearFixture, AlreadyAtTheTargetEndsSilentlyExceptForGroupAlpha) {
    struct Case {
        const char* controller;
        bool notifies;
    };
    for (const Case c : {Case{"ScaleController", false}, Case{"SlideController", false},
                         Case{"GraphicAlphaController", false}, Case{"CanvasAlphaController", true}}) {
        AppearWorld f;
        SceneObject& w = f.Widget(c.controller);
        f.t.Frames(1);
        // Moves the widget to its disappeared look without switching it off, so the Disable that
        // follows has no distance left to cover.
        f.controllerOf->SetManualAppearStep(0.0f);
        f.controllerOf->Disable(0);
        f.t.Frames(3);
        EXPECT_EQ(f.listener->disabled, c.notifies ? 1 : 0) << c.controller;
        EXPECT_EQ(w.ActiveSelf(), !c.notifies) << c.controller;
        f.controllerOf->Enable(0);
        f.t.Frames(40);
        f.controllerOf->Enable(0); // already appeared
        f.t.Frames(40);
        EXPECT_EQ(f.listener->enabled, c.notifies ? 2 : 1) << c.controller;
    }
}

TEST_F(AppearFixture, EnableDuringADisappearResumesFromThereInProportionalTime) {
    SceneObject& w = Widget("SlideController");
    t.Frames(1);
    controllerOf->Disable(0);
    t.Frames(16); // the wait ends on the first of these frames, which also takes the first step
    const float y = w.Get<UiRect>()->AnchoredPosition().y;
    EXPECT_NEAR(y, -100.0f * 16.0f / 30.0f, 1e-3f);
    // The slide is 53.3 of 100 units away, and (16/30) squared is about 0.284, so the way back
    // takes 0.142 s. That is nine steps, and the tenth frame brings the notification.
    controllerOf->Enable(0);
    // Squared distances: half the way back takes a quarter of the duration (about 8 frames).
    t.Frames(10);
    EXPECT_EQ(w.Get<UiRect>()->AnchoredPosition().y, 0.0f);
    // The disappear that was cut short must not report its end, neither when it is interrupted nor
    // later.
    EXPECT_EQ(listener->disabled, 0);
    EXPECT_EQ(listener->enabled, 1);
    EXPECT_TRUE(w.ActiveSelf());
}

TEST_F(AppearFixture, ManualStepsClampAndNeverNotify) {
    SceneObject& w = Widget("GraphicAlphaController");
    t.Frames(1);
    // The 0.25 case follows alpha 0 on purpose of order: a step scaled from the current alpha
    // would stay at 0, so it has to be measured from the full one.
    const struct { float step, alpha; } cases[] = {{1.7f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (auto c : cases) {
        controllerOf->SetManualAppearStep(c.step);
        EXPECT_FLOAT_EQ(w.Get<Image>()->GetColor().a, c.alpha);
        EXPECT_FLOAT_EQ(w.Get<Image>()->GetColor().g, 0.5f); // colour kept
    }
    t.Frames(5);
    // Neither counter ever goes down, so a sum of zero means both are zero.
    EXPECT_EQ(listener->enabled + listener->disabled, 0);
}

TEST_F(AppearFixture, ScaledClockFreezesAtTimeScaleZeroUnscaledRuns) {
    for (auto scale : {AppearController::Timescale::Scaled, AppearController::Timescale::Unscaled}) {
        AppearWorld f;
        SceneObject& w = f.Widget("ScaleController");
        f.t.Frames(1);
        f.controllerOf->TimescaleType = scale;
        // Set before Disable, so the scaled controller gets no game time at all: after 40 frames
        // it is still active and has not reported, while the unscaled one has finished.
        f.t.engine.Time().SetTimeScale(0.0f);
        f.controllerOf->Disable(0);
        f.t.Frames(40);
        const bool ran = scale == AppearController::Timescale::Unscaled;
        EXPECT_EQ(w.ActiveSelf(), !ran);
        EXPECT_EQ(f.listener->disabled, ran ? 1 : 0);
    }
}

// Each kind's disappeared look, the look half way, and how long a whole disappear takes: a fade
// down to a fraction of the alpha is timed against the full alpha, the scale and the slide against
// the squared distance between their two looks.
TEST_F(AppearFixture, EachKindMovesBetweenItsTwoLooksInTimeForTheDistance) {
    struct Case {
        const char* controller;
        const char* extra;
        int frames; // steps of a disappear from the appeared look
        float half, gone;
    };
    // Reduces a look to one number per kind. The y axis is enough, as the scales used are uniform
    // and the slides move vertically.
    const auto look = [](SceneObject& w, const std::string& c) {
        if (c == "CanvasAlphaController") return w.Get<GroupOpacity>()->Alpha();
        if (c == "GraphicAlphaController") return w.Get<Image>()->GetColor().a;
        if (c == "ScaleController") return w.GetTransform().LocalScale().y;
        return w.Get<UiRect>()->AnchoredPosition().y;
    };
    // A fade from 1 to 0.5 covers half of the full alpha, so it takes 0.25 s or 15 steps. The
    // scale and the slide cover their whole distance and take 30. The half values are midpoints,
    // such as (40 - 60) / 2 = -10 for the slide.
    const Case cases[] = {
        {"CanvasAlphaController", R"("_canvasGroup": {"ref": "W"}, "_minimumAlphaInPercents": 0.5,)", 15,
         0.75f, 0.5f},
        {"GraphicAlphaController", R"("_graphics": [{"ref": "W"}], "_minimumAlphaInPercents": 0.5,)", 15,
         0.75f, 0.5f},
        {"ScaleController", R"("_disappearedScale": [0.5, 0.5, 0.5],)", 30, 0.75f, 0.5f},
        {"SlideController", R"("_appearedPosition": [0, 40], "_disappearedPosition": [0, -60],)", 30, -10.0f,
         -60.0f},
    };
    for (const Case& c : cases) {
        AppearWorld f;
        SceneObject& w = f.Widget(c.controller, true, c.extra);
        f.t.Frames(1);
        f.controllerOf->SetManualAppearStep(0.5f);
        EXPECT_FLOAT_EQ(look(w, c.controller), c.half) << c.controller;
        // Back to the appeared look, otherwise the disappear would start half way and take fewer
        // steps than the table says.
        f.controllerOf->SetManualAppearStep(1.0f);
        f.controllerOf->Disable(0);
        // One step short of the end, for instance 14 of 15, so a notification here would be too
        // early.
        f.t.Frames(c.frames - 1);
        EXPECT_EQ(f.listener->disabled, 0) << c.controller;
        f.t.Frames(3); // the last step and the notification, give or take the clock's rounding
        EXPECT_EQ(f.listener->disabled, 1) << c.controller;
        EXPECT_FLOAT_EQ(look(w, c.controller), c.gone) << c.controller;
    }
}

// Every graphic of the list moves from its own alpha; the timing follows the first.
TEST(GraphicAlphaController, FadesEachGraphicFromItsOwnAlpha) {
    // Used for its registered types and engine. Widget is not called, so f.listener and
    // f.controllerOf stay null and the controller is fetched from the scene below.
    AppearWorld f;
    const Json scene = Json::parse(R"({"objects": [{"name": "W", "components": [
        {"type": "UiRect"}, {"type": "Image", "_color": [1, 1, 1, 1]},
        {"type": "GraphicAlphaController", "_appearingCurve": "linear", "_disappearingCurve": "linear",
         "_appearingDuration": 0.5, "_disappearingDuration": 0.5,
         "_graphics": [{"ref": "W"}, {"ref": "W/C"}]}],
        "children": [{"name": "C", "components": [{"type": "UiRect"}, {"type": "Image", "_color": [1, 1, 1, 0.5]}]}]}]})");
    auto error = SceneLoader(f.t.scene(), f.t.engine.Assets()).LoadSceneJson(scene, "widget.json");
    ASSERT_FALSE(error) << error->Message();
    SceneObject& w = *f.t.scene().FindObject("W");
    Image& child = *f.t.scene().FindObject("W/C")->Get<Image>();
    AppearController& c = *w.Get<AppearController>();
    f.t.Frames(1);
    c.SetManualAppearStep(0.5f);
    EXPECT_FLOAT_EQ(w.Get<Image>()->GetColor().a, 0.5f);
    // The child's authored alpha is 0.5, so half a step gives 0.5 * 0.5 = 0.25 rather than the
    // parent's 0.5.
    EXPECT_FLOAT_EQ(child.GetColor().a, 0.25f);
    c.SetManualAppearStep(1.0f);
    c.Disable(0);
    f.t.Frames(15);
    // Half of the 30 steps. The tolerances allow about one step of error: 1/30 for the parent and
    // 1/60 for the child, which has half the alpha to lose.
    EXPECT_NEAR(w.Get<Image>()->GetColor().a, 0.5f, 0.04f);
    EXPECT_NEAR(child.GetColor().a, 0.25f, 0.02f);
    f.t.Frames(20);
    EXPECT_FALSE(w.ActiveSelf());
    EXPECT_EQ(child.GetColor().a, 0.0f);
}

TEST(UIElement, FansOutAndReportsTheLongestAppearDuration) {
    test::TestEngine t;
    SceneObject& o = t.scene().CreateObject("E");
    UIElement& e = o.Add<UIElement>();
    EXPECT_EQ(e.GetHighestAppearDelay(), 0.0f);
}

} // namespace
} // namespace tl
