// Staged menus: the open and close reports come after the slowest element, in real time, and an
// opening cancelled by a close enables nothing.

#include "ui/MenuController.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RegisterUiTypes.h"
#include "support/TestEngine.h"
#include "ui/RegisterGameUiTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

struct MenuListener : Component {
    int enabled = 0, disabled = 0;
    void OnEnabled() { ++enabled; }
    void OnDisabled() { ++disabled; }
    static void Reflect(TypeBuilder<MenuListener>& t) {
        t.Method("OnEnabled", &MenuListener::OnEnabled).Method("OnDisabled", &MenuListener::OnDisabled);
    }
};

// A menu of three scaled widgets with appear delays 0, 0.2 and 0.4 and controllers of 0.5 s,
// opened after a general delay of 0.3 s; `elements` false gives a menu with none.
struct MenuWorld {
    explicit MenuWorld(bool elements = true) {
        RegisterUiTypes();
        RegisterGameUiTypes();
        TypeRegistry::Global().Add<MenuListener>("MenuListener");
        std::string widgets, list;
        if (elements)
            for (int i = 0; i < 3; ++i) {
                const std::string n = "W" + std::to_string(i);
                widgets += R"(, {"name": ")" + n + R"(", "active": false, "components": [{"type": "UiRect"},
                    {"type": "ScaleController", "TimescaleType": "Unscaled", "_appearingDuration": 0.5,
                     "_disappearingDuration": 0.5}]})";
                list += std::string(i ? "," : "") + R"({"_appearDelay": )" + std::to_string(0.2 * i) +
                        R"(, "_disappearDelay": 0.1, "_appearController": {"ref": ")" + n + R"("}})";
            }
        const std::string scene = R"({"objects": [{"name": "L", "components": [{"type": "MenuListener"}]},
            {"name": "Menu", "components": [{"type": "MenuController", "_generalEnableDelay": 0.3,
               "_menuElements": [)" +
                                  list + R"(],
               "_enabled": [{"target": {"ref": "L"}, "component": "MenuListener", "method": "OnEnabled"}],
               "_disabled": [{"target": {"ref": "L"}, "component": "MenuListener", "method": "OnDisabled"}]}]})" +
                                  widgets + "]}";
        auto error = SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "menu.json");
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        listener = t.scene().FindObject("L")->Get<MenuListener>();
        menu = t.scene().FindObject("Menu")->Get<MenuController>();
        menu->Initialize();
        t.engine.Time().SetTimeScale(0.0f); // menus run on real time
    }
    bool Shown(int i) { return t.scene().FindObject("W" + std::to_string(i))->ActiveSelf(); }
    // Frames until the listener's count changes, at most `limit`; the number of frames run.
    int FramesUntil(const int& counter, int limit = 600) {
        const int before = counter;
        for (int n = 1; n <= limit; ++n) {
            t.Frames(1);
            if (counter != before) return n;
        }
        return -1;
    }
    test::TestEngine t;
    MenuListener* listener = nullptr;
    MenuController* menu = nullptr;
};

TEST(MenuController, OpensAfterTheGeneralDelayAndTheSlowestElement) {
    MenuWorld w;
    w.menu->EnableMenu();
    // 0.3 s of general delay, then the last element's 0.4 s delay and 0.5 s animation: 1.2 s.
    EXPECT_NEAR(w.FramesUntil(w.listener->enabled), 72, 2);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(w.Shown(i));
    w.menu->DisableMenu();
    // a frame, then the 0.1 s disappear delay and 0.5 s of animation
    EXPECT_NEAR(w.FramesUntil(w.listener->disabled), 37, 2);
    EXPECT_EQ(w.listener->enabled, 1);
}

TEST(MenuController, AClosingWithinTheGeneralDelayCancelsTheOpening) {
    MenuWorld w;
    w.menu->EnableMenu();
    w.t.Frames(5);
    w.menu->DisableMenu();
    EXPECT_GE(w.FramesUntil(w.listener->disabled), 1);
    w.t.Frames(120);
    EXPECT_EQ(w.listener->enabled, 0);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.Shown(i));
}

TEST(MenuController, ASecondOpeningWaitsTheGeneralDelayAgain) {
    MenuWorld w;
    w.menu->EnableMenu();
    w.t.Frames(12); // 0.2 s
    w.menu->EnableMenu();
    EXPECT_NEAR(w.FramesUntil(w.listener->enabled), 72, 2);
    EXPECT_EQ(w.listener->enabled, 1);
}

TEST(MenuController, AMenuWithoutElementsReportsRightAfterItsDelays) {
    MenuWorld w(false);
    w.menu->EnableMenu();
    EXPECT_NEAR(w.FramesUntil(w.listener->enabled), 19, 1);
    w.menu->DisableMenu();
    EXPECT_LE(w.FramesUntil(w.listener->disabled), 3);
}

} // namespace
} // namespace tl
