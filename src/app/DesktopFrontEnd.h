#pragma once
// The program's face on a desktop: the GL window (on screen, or offscreen for screenshots), the
// UI sprites and font, the renderer and the debug overlay. It draws a scene as the engine's
// render hook asks and turns SDL events into the engine's input state.

#include "app/CommandLine.h"
#include "app/WindowPlacement.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

union SDL_Event;

namespace tl {

class Bitmap;
class CanvasCollector;
class Engine;
class Font;
class GlDebugOverlay;
class GlRenderer;
class GlWindow;
class InputState;
class Platform;
class RenderList;
class Scene;
class SdlHaptics;
class SpriteAtlas;
struct RenderStats;

struct FrontEndOptions {
    int width = 540;
    int height = 960;
    bool offscreen = false;
    bool gles = false; // an OpenGL ES 3.0 context (the browser's WebGL 2)
    std::filesystem::path assetsFolder;
    // Window mode: where the window opens (screen coordinates); without one SDL centres it.
    std::optional<ScreenRect> placement;
    // The backquote key opens the debug console (when the services settings created one).
    bool consoleKey = false;
};

// Why a front end could not be made: a data file it draws from (its own message names the file
// and the place in it), or the window or GL context.
enum class FrontEndFailure { None, Data, Display };

class PreferenceStore;
// The preference that lets the backquote key open the debug console, as --console-key does.
inline constexpr const char* CONSOLE_KEY_PREFS = "ConsoleKey";
// Whether the window's backquote key opens the debug console: --console-key, or a non-zero
// ConsoleKey in preferences.json. Off for players.
bool ConsoleKeyAllowed(const CommandLine& options, const PreferenceStore& prefs);

class DesktopFrontEnd {
public:
    // Loads what drawing needs and opens the window; nullptr with the reason in `error`. The front
    // end works with the platform installed when it is made (the run's), which outlives it.
    static std::unique_ptr<DesktopFrontEnd> Create(const FrontEndOptions& options, std::string* error,
                                                   FrontEndFailure* failure = nullptr);
    ~DesktopFrontEnd();
    DesktopFrontEnd(const DesktopFrontEnd&) = delete;
    DesktopFrontEnd& operator=(const DesktopFrontEnd&) = delete;

    // Draws the trap icons of the sprite atlas from the trap models (TrapIconBaker); call once the
    // component types are registered, before the first frame. Returns the number drawn.
    int BakeTrapIcons();

    // Drawing: the scene and its canvases into the back buffer, then the overlay when shown.
    void Draw(Scene& scene);
    void Present();
    Bitmap ReadFrame() const;
    const RenderStats& Stats() const;

    // Sizes: window pixels (what input and the camera's screen points use), drawable pixels.
    glm::vec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;

    // Events: empties SDL's queue into the engine's input state and window actions. Escape, the
    // window losing focus and minimising pause the app (Engine::SetAppPaused). Returns false once
    // the player asked to quit by closing the window.
    bool PumpEvents(Engine& engine);
    // Minimised: nothing to draw, so the loop waits for events instead of running frames.
    bool Minimised() const { return _minimised; }
    // Where the window's client area is now, in screen coordinates.
    ScreenRect Placement() const;
    // What the preferences remember of it: the position to ask for next time to come back there
    // (WindowPlacement::Remembered, with the window manager's offset measured at the start).
    ScreenRect RememberedPlacement() const;
    bool Fullscreen() const;
    void SetFrameMilliseconds(float ms) { _frameMilliseconds = ms; }

    // Haptics: rumble on the first game controller that has it (also one plugged in later),
    // installed as the haptics service while the front end lives.
    void StartControllerHaptics();

private:
    // A pointer edge waiting for its frame: at most one press or release reaches each frame, so
    // a click faster than a frame still reads as a press followed by a release.
    struct PointerEdge {
        bool press;
        glm::vec2 position;
    };

    DesktopFrontEnd();
    void HandleEvent(const SDL_Event& event, Engine& engine);
    void HandleWindowEvent(uint8_t what, Engine& engine);
    void MeasurePlacementOffset();
    void ApplyPointerEdges(InputState& input);
    void OpenControllerHaptics();
    void CloseControllerHaptics(int32_t removedInstance);

    Platform* _platform = nullptr; // the run's: device record, console, haptics
    std::filesystem::path _assetsFolder;
    std::unique_ptr<GlWindow> _window;
    std::unique_ptr<SpriteAtlas> _sprites;
    std::unique_ptr<Font> _font;
    std::unique_ptr<GlRenderer> _renderer;
    std::unique_ptr<GlDebugOverlay> _overlay;
    std::unique_ptr<CanvasCollector> _canvases;
    std::unique_ptr<RenderList> _list;
    std::deque<PointerEdge> _pointerEdges;
    int64_t _finger = -1; // the touch that drives the pointer, -1 when none is down
    bool _consoleKey = false;
    bool _quit = false;
    bool _minimised = false;
    bool _controllers = false;     // the game-controller subsystem is ours to quit
    SdlHaptics* _rumble = nullptr; // the installed haptics service while it is ours
    float _frameMilliseconds = 0.0f;
    ScreenRect _placementOffset; // x, y: where the manager put the client area, less where asked
};

// Window mode: the game in a window until Escape, closing the window, or --frames frames.
int RunWindow(const CommandLine& options);

} // namespace tl
