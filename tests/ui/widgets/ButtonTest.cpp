// The pressable widgets driven by synthesized pointer input: the button's sink, scale and sprite,
// the order of its notifications, its inert state, and the see-through tap catcher.

#include "WidgetWorld.h"
#include "platform/ui/Graphic.h"
#include "ui/CustomButton.h"

namespace tl {
namespace {

using Log_ = std::vector<std::string>;

// Loads one button whose three notification lists write to the shared log, so a test can check
// what the pointer did to the widget and in which order the listeners heard of it.
struct ButtonWorld : test::WidgetWorld {
    // A button on a 1080 x 1920 canvas, optionally turned about its forward axis.
    void LoadButton(const std::string& settings, float roll = 0.0f) {
        // The settings text is pasted in front of another key, so it must be empty or end with a
        // comma. Position (100, 200), scale 2 and sprite "button" are the authored state that a
        // release has to bring back.
        Load(test::Fill(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Button", "rotation": [0, 0, $roll], "scale": [2, 2, 2], "components": [
                     {"type": "UiRect", "_anchoredPosition": [100, 200], "_sizeDelta": [300, 150]},
                     {"type": "Image", "_sprite": "button"},
                     {"type": "CustomButton", $settings
                      "_pointerDown": [$down], "_pointerUp": [$up], "_pointerClick": [$click]}]}]})",
                        {{"$roll", std::to_string(roll)},
                         {"$settings", settings},
                         {"$down", test::Note("down")},
                         {"$up", test::Note("up")},
                         {"$click", test::Note("click")}}));
        t.Frames(1);
    }
    glm::vec2 Position() { return Get<UiRect>("Canvas/Button").AnchoredPosition(); }
    glm::vec3 Scale() { return Obj("Canvas/Button").GetTransform().LocalScale(); }
    std::string Sprite() { return Get<Image>("Canvas/Button").Sprite(); }
};
struct ButtonFixture : ::testing::Test, ButtonWorld {};

TEST_F(ButtonFixture, PressSinksAndReleaseRestoresInTheOrderDownUpClick) {
    struct Case {
        const char* settings;
        glm::vec3 pressedScale;
        const char* pressedSprite;
    };
    // The pressed scale replaces the authored one instead of multiplying it: 0.9, not 2 x 0.9 =
    // 1.8. With scaling off it stays 2, and without a clicked sprite the image keeps "button".
    const Case cases[] = {
        {R"("_useScaling": true, "_clickedSprite": "button_down",)", glm::vec3(0.9f), "button_down"},
        {R"("_useScaling": false, "_clickedSprite": "button_down",)", glm::vec3(2.0f), "button_down"},
        {R"("_useScaling": true, "_pressingScale": [1, 0.5, 1],)", glm::vec3(1, 0.5f, 1), "button"},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no pressed state or log entry leaks into the next.
        ButtonWorld f;
        f.LoadButton(c.settings);
        const glm::vec2 at = f.CenterOf("Canvas/Button");
        f.Press(at);
        // 200 - 6 = 194: the depth is in the parent's units, so the button's own scale of 2 does
        // not double it.
        EXPECT_EQ(f.Position(), glm::vec2(100, 194)) << c.settings; // the default depth of 6
        EXPECT_EQ(f.Scale(), c.pressedScale) << c.settings;
        EXPECT_EQ(f.Sprite(), c.pressedSprite) << c.settings;
        // Take also empties the log, which is why the check after the release sees just "up" and
        // "click".
        EXPECT_EQ(f.log->Take(), Log_{"down"}) << c.settings;
        f.Release(at);
        EXPECT_EQ(f.Position(), glm::vec2(100, 200)) << c.settings;
        EXPECT_EQ(f.Scale(), glm::vec3(2.0f)) << c.settings; // the authored scale, not 1
        EXPECT_EQ(f.Sprite(), "button") << c.settings;
        EXPECT_EQ(f.log->Take(), (Log_{"up", "click"})) << c.settings;
    }
}

TEST_F(ButtonFixture, SinksAlongItsOwnDownDirection) {
    // Down is (0, -1); turned by 90 degrees it becomes (1, 0), so a depth of 10 moves x from 100
    // to 110 and leaves y at 200. The checks allow a small tolerance for rounding in the rotation.
    LoadButton(R"("_pressingDepth": 10,)", 90.0f);
    const glm::vec2 at = CenterOf("Canvas/Button");
    Press(at);
    // Turned a quarter counter-clockwise, its down points to the canvas's +x.
    EXPECT_NEAR(Position().x, 110.0f, 1e-4f);
    EXPECT_NEAR(Position().y, 200.0f, 1e-4f);
    Release(at);
    EXPECT_NEAR(Position().x, 100.0f, 1e-4f);
}

TEST_F(ButtonFixture, SwitchedOffWhileHeldItStaysDownAndStaysQuiet) {
    LoadButton(R"("_useScaling": true, "_clickedSprite": "button_down",)");
    const glm::vec2 at = CenterOf("Canvas/Button");
    Press(at);
    // Drops the "down" entry, so the empty log below speaks for what follows the switch-off.
    log->Take();
    CustomButton& button = Get<CustomButton>("Canvas/Button");
    // The flag is cleared between press and release, so the release neither restores position,
    // scale and sprite nor notifies anyone.
    button.IsEnabled = false;
    Release(at);
    EXPECT_EQ(Position(), glm::vec2(100, 194));
    EXPECT_EQ(Scale(), glm::vec3(0.9f));
    EXPECT_EQ(Sprite(), "button_down");
    EXPECT_TRUE(log->log.empty());

    // Inert, it still takes the press, so the world behind it does not get it, but does nothing.
    Press(at);
    EXPECT_FALSE(UiSystem::Of(t.scene()).PressReachesWorld());
    Release(at);
    // Still 194: a second press while inert does not sink it another 6 to 188.
    EXPECT_EQ(Position(), glm::vec2(100, 194));
    EXPECT_TRUE(log->log.empty());
}

TEST_F(ButtonFixture, ReleasedAwayFromTheButtonComesUpWithoutAClick) {
    LoadButton("");
    const glm::vec2 at = CenterOf("Canvas/Button");
    Press(at);
    // At scale 2 the 150 high button reaches 150 from its centre, so an offset of 300 in y is
    // outside. The press still ends with "up" and the position is restored, but a click needs the
    // release on the button.
    Release(at + glm::vec2(300, 300));
    EXPECT_EQ(Position(), glm::vec2(100, 200));
    EXPECT_EQ(log->Take(), (Log_{"down", "up"}));
}

struct TapCatcherFixture : ::testing::Test, test::WidgetWorld {};

TEST_F(TapCatcherFixture, ATapInvokesTheListAndStillReachesTheWorld) {
    // The catcher stretches over the whole canvas with a fully transparent image. The panel is a
    // later sibling, so it is drawn above the catcher and gets the pointer first where they
    // overlap.
    Load(test::Fill(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Catcher", "components": [
                 {"type": "UiRect", "_anchorMin": [0, 0], "_anchorMax": [1, 1], "_sizeDelta": [0, 0]},
                 {"type": "Image", "_color": [0, 0, 0, 0]},
                 {"type": "TapCatcher", "_onTapped": [$tapped]}]},
              {"name": "Panel", "components": [{"type": "UiRect", "_sizeDelta": [400, 400]}, {"type": "Image"},
                                               {"type": "CustomButton"}]}]})",
                    {{"$tapped", test::Note("tapped")}}));
    t.Frames(1);
    UiSystem& ui = UiSystem::Of(t.scene());
    // The panel reaches 200 from its centre, so 300 away in y only the catcher is under the
    // pointer.
    const glm::vec2 beside = CenterOf("Canvas/Panel") + glm::vec2(0, 300);
    Press(beside);
    EXPECT_TRUE(ui.PressReachesWorld());
    Release(beside);
    EXPECT_EQ(log->Take(), Log_{"tapped"});

    // The panel on top of it takes its own presses: no tap, and the world does not get it.
    const glm::vec2 onPanel = CenterOf("Canvas/Panel");
    Press(onPanel);
    EXPECT_FALSE(ui.PressReachesWorld());
    Release(onPanel);
    // The panel's button has no notifications bound, so an entry here could only come from the
    // catcher beneath it.
    EXPECT_TRUE(log->log.empty());
}

} // namespace
} // namespace tl
