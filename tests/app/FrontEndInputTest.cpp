// The desktop front end turns SDL events into the engine's input: one pointer edge per frame
// (a click quicker than a frame still gives a press frame, then a release frame), touches
// scaled from SDL's 0..1 to window pixels, only the first finger followed, the mouse events SDL
// makes up from touches ignored, the number keys held while down; focus loss and minimising pause
// (Escape is a game key), closing quits.

#include "app/DesktopFrontEnd.h"
#include "support/TestEngine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tl {
namespace {

constexpr int WIDTH = 200;
constexpr int HEIGHT = 400;

struct FrontEndInput : ::testing::Test {
    void SetUp() override {
        FrontEndOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.offscreen = true;
        options.assetsFolder = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets";
        std::string error;
        frontEnd = DesktopFrontEnd::Create(options, &error);
        ASSERT_TRUE(frontEnd) << error;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void Mouse(bool down, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    static void KeyEvent(bool down, SDL_Keycode code) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = code;
        SDL_PushEvent(&e);
    }
    // One frame's worth of input: pump, then what the frame loop does after the frame.
    const InputState& Pump() {
        running = frontEnd->PumpEvents(t.engine);
        return t.engine.Input();
    }
    void EndFrame() { t.engine.Input().EndFrame(); }

    test::TestEngine t;
    std::unique_ptr<DesktopFrontEnd> frontEnd;
    bool running = true;
};

TEST_F(FrontEndInput, ClickQuickerThanAFrameSpansTwoFrames) {
    Mouse(true, 30, 40);
    Mouse(false, 32, 41);
    const InputState& first = Pump();
    EXPECT_TRUE(first.PointerDown());
    EXPECT_FALSE(first.PointerUp());
    EXPECT_TRUE(first.PointerHeld());
    EXPECT_EQ(first.PointerPosition(), glm::vec2(30, 40));
    EndFrame();
    const InputState& second = Pump();
    EXPECT_FALSE(second.PointerDown());
    EXPECT_TRUE(second.PointerUp());
    EXPECT_FALSE(second.PointerHeld());
    EXPECT_EQ(second.PointerPosition(), glm::vec2(32, 41));
    EndFrame();
    EXPECT_FALSE(Pump().PointerUp());
}

TEST_F(FrontEndInput, FirstFingerIsThePointerInWindowPixels) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    Mouse(true, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's copy of the touch
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f); // a second finger
    const InputState& down = Pump();
    EXPECT_TRUE(down.PointerDown());
    EXPECT_EQ(down.PointerPosition(), glm::vec2(WIDTH * 0.5f, HEIGHT * 0.25f));
    EndFrame();

    Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
    Finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f);
    const InputState& moved = Pump();
    EXPECT_FALSE(moved.PointerDown());
    EXPECT_FALSE(moved.PointerUp());
    EXPECT_TRUE(moved.PointerHeld());
    EXPECT_EQ(moved.PointerPosition(), glm::vec2(WIDTH * 0.25f, HEIGHT * 0.5f));
    EndFrame();

    Finger(SDL_FINGERUP, 7, 0.25f, 0.5f);
    EXPECT_TRUE(Pump().PointerUp());
    EndFrame();
    // The finger is up, so a new one takes over.
    Finger(SDL_FINGERDOWN, 9, 0.0f, 1.0f);
    const InputState& again = Pump();
    EXPECT_TRUE(again.PointerDown());
    EXPECT_EQ(again.PointerPosition(), glm::vec2(0, HEIGHT));
}

TEST_F(FrontEndInput, NumberKeysAreHeld) {
    KeyEvent(true, SDLK_1);
    KeyEvent(true, SDLK_4);
    EXPECT_TRUE(Pump().KeyHeld(Key::Num1));
    EXPECT_TRUE(t.engine.Input().KeyHeld(Key::Num4));
    EXPECT_FALSE(t.engine.Input().KeyHeld(Key::Num2));
    EXPECT_TRUE(running);
    KeyEvent(false, SDLK_1);
    EXPECT_FALSE(Pump().KeyHeld(Key::Num1));
    EXPECT_TRUE(t.engine.Input().KeyHeld(Key::Num4));
}

// Records the app pause hook, as the pause menu sees it.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void OnAppPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(FrontEndInput, FocusLossAndMinimisingPauseEscapeIsAGameKeyAndOnlyClosingQuits) {
    PauseProbe& probe = t.scene().CreateObject("Probe").Add<PauseProbe>();
    t.Frames(1);
    const auto window = [](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    struct Case {
        const char* what;
        std::function<void()> send;
        std::vector<bool> calls; // pause hooks this event adds
        bool minimised;
    };
    const std::vector<Case> cases = {
        {"Escape", [] { KeyEvent(true, SDLK_ESCAPE); }, {}, false}, // a game key: the level's pause reads it
        {"focus lost", [&] { window(SDL_WINDOWEVENT_FOCUS_LOST); }, {true}, false},
        {"minimised", [&] { window(SDL_WINDOWEVENT_MINIMIZED); }, {true}, true},
        {"restored", [&] { window(SDL_WINDOWEVENT_RESTORED); }, {false}, false},
        {"restored again", [&] { window(SDL_WINDOWEVENT_RESTORED); }, {}, false},
    };
    for (const Case& c : cases) {
        probe.calls.clear();
        c.send();
        Pump();
        EXPECT_EQ(probe.calls, c.calls) << c.what;
        EXPECT_EQ(frontEnd->Minimised(), c.minimised) << c.what;
        EXPECT_TRUE(running) << c.what;
    }
    window(SDL_WINDOWEVENT_CLOSE);
    Pump();
    EXPECT_FALSE(running);
}

} // namespace
} // namespace tl
