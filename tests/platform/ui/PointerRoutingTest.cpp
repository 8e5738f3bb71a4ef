// Pointer events from synthesized input: click against drag, hit order, switched-off and
// see-through widgets, and whether a press reaches the 3D scene.

#include "platform/scene/SceneLoader.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// The loader creates the buttons, so they report through this shared list instead of through a
// pointer handed to them. The fixture empties it before each test.
std::vector<std::string> g_events;

struct Button : PointerHandler {
    bool seeThrough = false;
    void OnPointerDown(const PointerEvent&) override { g_events.push_back(Object().Name() + ".down"); }
    void OnPointerUp(const PointerEvent&) override { g_events.push_back(Object().Name() + ".up"); }
    void OnPointerClick(const PointerEvent&) override { g_events.push_back(Object().Name() + ".click"); }
    bool LetsPressThrough() const override { return seeThrough; }
    // Reflecting the field lets the scene text below switch it on for a single button.
    static void Reflect(TypeBuilder<Button>& t) { t.Field("seeThrough", &Button::seeThrough); }
};

// A 1080 x 1920 canvas on a 540 x 960 viewport: one reference unit is half a pixel.
struct RoutingFixture : ::testing::Test {
    // Types are registered before the scene text is loaded, since the loader finds components by
    // their type name. This runs again for each test against the one global registry.
    RoutingFixture() {
        g_events.clear();
        RegisterUiTypes();
        TypeRegistry::Global().Add<Button>("Button");
        // Back, Front and Label share the centre and are 300, 100 and 150 pixels wide on screen.
        // Positive `_anchoredPosition` values go up while pixel rows count down, so Catcher at
        // +700 units is centred on row 480 - 350 = 130 and Quiet at -700 on row 830.
        auto error = SceneLoader(t.scene(), t.engine.Assets())
                         .LoadSceneJson(Json::parse(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Back", "components": [{"type": "UiRect", "_sizeDelta": [600, 600]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Front", "components": [{"type": "UiRect", "_sizeDelta": [200, 200]}, {"type": "Image"}, {"type": "Button"}]},
            {"name": "Label", "components": [{"type": "UiRect", "_sizeDelta": [300, 300]}, {"type": "Text", "_raycastTarget": false}]},
            {"name": "Catcher", "components": [{"type": "UiRect", "_anchoredPosition": [0, 700], "_sizeDelta": [400, 200]},
                                              {"type": "Image"}, {"type": "Button", "seeThrough": true}]},
            {"name": "Quiet", "components": [{"type": "UiRect", "_anchoredPosition": [0, -700], "_sizeDelta": [400, 200]},
                                            {"type": "GroupOpacity", "_blocksRaycasts": false}, {"type": "Image"}, {"type": "Button"}]}
          ]}]})"),
                                        "ui.json");
        // The message is only evaluated when the check fails, so `error` is not dereferenced while
        // it is empty.
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        ui = &UiSystem::Of(t.scene());
    }
    // Each of these helpers changes the input and then runs one frame, so a press, a move and a
    // release are always handled in separate frames.
    void Press(glm::vec2 p) {
        t.engine.Input().PressPointer(p);
        t.Frames(1);
    }
    void Move(glm::vec2 p) {
        t.engine.Input().SetPointerPosition(p);
        t.Frames(1);
    }
    void Release(glm::vec2 p) {
        t.engine.Input().ReleasePointer(p);
        t.Frames(1);
    }
    test::TestEngine t;
    UiSystem* ui = nullptr;
    const glm::vec2 center{270.0f, 480.0f};
};

TEST_F(RoutingFixture, TheLaterSiblingIsOnTopAndNonTargetsAreSkipped) {
    Press(center); // Front and Label overlap Back; Label takes no pointer
    Release(center);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Front.down", "Front.up", "Front.click"}));
    g_events.clear();
    // With Front switched off, Back is the next target under the same pixel. Label lies above it
    // but is no raycast target.
    t.scene().FindObject("Canvas/Front")->SetActive(false);
    Press(center);
    Release(center);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Back.down", "Back.up", "Back.click"}));
}

TEST_F(RoutingFixture, ADragPastTheThresholdCancelsTheClick) {
    Press(center);
    Move(center + glm::vec2(4, 0)); // within the threshold: still a click
    Release(center + glm::vec2(4, 0));
    // The second gesture returns to the centre before the release, so the pointer is over Front
    // again. The click is missing because the pointer went 40 pixels away in between, not because
    // of where it was let go.
    Press(center);
    Move(center + glm::vec2(40, 0));
    Release(center);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"Front.down", "Front.up", "Front.click", "Front.down", "Front.up"}));
}

TEST_F(RoutingFixture, ReleasingOverAnotherWidgetIsNoClick) {
    Press(center);
    // Front reaches 50 pixels to each side of the centre and Back 150, so this point is on Back
    // alone. The up event still goes to Front, the widget that took the press.
    Release(center + glm::vec2(100, 0)); // over Back only, and a drag anyway
    EXPECT_EQ(g_events, (std::vector<std::string>{"Front.down", "Front.up"}));
}

TEST_F(RoutingFixture, PressesOnWidgetsStayOutOfTheWorldUnlessSeeThrough) {
    struct Case {
        glm::vec2 pixel;
        bool reachesWorld;
        const char* receiver;
    };
    // Catcher shows that the two results are independent: it receives the press and the world gets
    // it too. Quiet also has a Button, but its group does not block raycasts, so nothing is logged
    // for it.
    const Case cases[] = {
        {{270, 480}, false, "Front.down"},
        {{270, 130}, true, "Catcher.down"}, // 700 units above the centre = 350 px up
        {{270, 830}, true, nullptr},        // a group that lets presses through
        {{20, 20}, true, nullptr},          // empty screen
    };
    for (const Case& c : cases) {
        g_events.clear();
        // The answer is read while the pointer is still down, after the frame that handled the
        // press.
        Press(c.pixel);
        EXPECT_EQ(ui->PressReachesWorld(), c.reachesWorld) << c.pixel.x << "," << c.pixel.y;
        if (c.receiver)
            EXPECT_EQ(g_events, (std::vector<std::string>{c.receiver}));
        else
            EXPECT_TRUE(g_events.empty());
        // The pointer must be up again before the next case can press. The events this adds are
        // dropped by the clear at the top of the loop.
        Release(c.pixel);
    }
}

TEST_F(RoutingFixture, WidgetCentresMapBackToTheirWidgets) {
    // Despite its name, the variable holds Catcher, whose centre lies away from the other widgets.
    auto* front = t.scene().FindObject("Canvas/Catcher")->Get<UiRect>();
    const glm::vec2 p = ui->WidgetCenterPixels(*front);
    EXPECT_NEAR(p.x, 270.0f, 1e-3f);
    EXPECT_NEAR(p.y, 130.0f, 1e-3f);
    // Feeding the computed pixel back into the hit test must give the same object, compared by
    // address, so the two conversions have to agree with each other.
    EXPECT_EQ(&ui->HitTest(p)->Object(), &front->Object());
}

TEST(ScrollView, DragMovesTheContentWithThePointerWithinItsRange) {
    RegisterUiTypes();
    test::TestEngine t;
    // The view is 1000 units wide and its content 3000, which leaves 2000 to scroll. The content
    // is anchored and pivoted at its left edge, so it starts at position 0. The `ref` names an
    // object that appears only further on in the same text.
    auto error = SceneLoader(t.scene(), t.engine.Assets())
                     .LoadSceneJson(Json::parse(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "View", "components": [{"type": "UiRect", "_sizeDelta": [1000, 400]}, {"type": "Image"},
                                        {"type": "ScrollView", "_content": {"ref": "Canvas/View/Content"}}],
         "children": [{"name": "Content", "components": [{"type": "UiRect", "_anchorMin": [0, 0.5], "_anchorMax": [0, 0.5],
                        "_pivot": [0, 0.5], "_sizeDelta": [3000, 400]}]}]}]}]})"),
                                    "scroll.json");
    // An assertion that ends the test is used because the lines below dereference objects from the
    // loaded scene.
    ASSERT_FALSE(error) << error->Message();
    t.Frames(1);
    ScrollView* view = t.scene().FindObject("Canvas/View")->Get<ScrollView>();
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 0.0f);
    InputState& in = t.engine.Input();
    in.PressPointer({400, 480});
    t.Frames(1);
    // The pointer moves in ten steps of 10 pixels, one per frame, as a real drag would.
    for (int x = 390; x >= 300; x -= 10) { // 100 px left = 200 units of the 2000 scrollable
        in.SetPointerPosition({static_cast<float>(x), 480});
        t.Frames(1);
    }
    in.ReleasePointer({300, 480});
    t.Frames(1);
    // 200 of 2000 units gives 0.1. The full 100 pixels count from the point of the press, so the
    // part of the drag below the click threshold is not lost, and the frame of the release adds no
    // further movement.
    EXPECT_NEAR(view->HorizontalNormalizedPosition(), 0.1f, 1e-4f);
    // A position set from code is held to the range as well: 2 becomes 1, the right-hand end.
    view->SetHorizontalNormalizedPosition(2.0f);
    EXPECT_FLOAT_EQ(view->HorizontalNormalizedPosition(), 1.0f);
}

} // namespace
} // namespace tl
