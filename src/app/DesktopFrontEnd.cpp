/*
 * Runs the game in a desktop window: SDL events go in as engine input, and the scene comes out
 * through the GL renderer. RunWindow ties it together, starting the game run first, then the front
 * end, and installing drawing and swapping as the engine's render hook. Each pass of its loop
 * pumps events, steps the run, waits out the rest of the frame and measures the next delta.
 * Pointer presses and releases wait in a queue shared by the event handlers and PumpEvents, while
 * the window's place is chosen before it opens and saved when the loop ends.
 */
#include "app/DesktopFrontEnd.h"

#include "app/DebugConsolePanel.h"
#include "app/GameRun.h"
#include "app/MixerAudio.h"
#include "app/Run.h"
#include "app/SdlHaptics.h"
#include "app/TrapIconBaker.h"
#include "core/GameStatesManager.h"
#include "core/SaveLoadManager.h"
#include "platform/log/Log.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/DeviceInfo.h"
#include "platform/outside/LinkOpener.h"
#include "platform/outside/Platform.h"
#include "platform/render/Bitmap.h"
#include "platform/render/CanvasCollector.h"
#include "platform/render/Font.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlDebugOverlay.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/scene/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "ui/TargetFrameRate.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace tl {

namespace {
constexpr const char* SPRITES_FILE = "ui/sprites.json";
// Stands in where no frame has been measured: at the start, and after waiting while minimised.
constexpr float FIRST_FRAME_DELTA = 1.0f / 60.0f;
constexpr float FRAME_TIME_SMOOTHING = 0.1f; // the overlay's figure follows, rather than jitters
constexpr Uint64 PLACEMENT_WAIT_MS = 250;    // for the window manager to place a new window

std::string StageLine() {
    const GameStatesManager* states = GameStatesManager::Instance();
    return std::string("stage: ") + (states ? StageName(states->Stage()) : "(no level)");
}

// Without a display SDL falls back to a driver that shows nothing; a window nobody sees is only
// wanted when SDL_VIDEODRIVER asks for it (automated runs of window mode).
bool OnScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) return false;
    const std::string_view name = driver;
    // A driver that shows nothing passes only if the variable names that very driver: "dummy" with
    // the variable unset counts as no screen.
    if (name != "offscreen" && name != "dummy") return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    return asked && name == asked;
}

// The held keys the game reads; everything else is the front end's own.
bool GameKey(SDL_Keycode code, Key& key) {
    // `key` is written only when the result is true, so test the result before using it. The
    // number row and the keypad give the same keys.
    switch (code) {
    case SDLK_1:
    case SDLK_KP_1:
        key = Key::Num1;
        return true;
    case SDLK_2:
    case SDLK_KP_2:
        key = Key::Num2;
        return true;
    case SDLK_3:
    case SDLK_KP_3:
        key = Key::Num3;
        return true;
    case SDLK_4:
    case SDLK_KP_4:
        key = Key::Num4;
        return true;
    case SDLK_SPACE:
        key = Key::Space;
        return true;
    case SDLK_ESCAPE:
        key = Key::Escape;
        return true;
    case SDLK_F1:
        key = Key::F1;
        return true;
    case SDLK_F11:
        key = Key::F11;
        return true;
    case SDLK_LEFT:
        key = Key::Left;
        return true;
    case SDLK_RIGHT:
        key = Key::Right;
        return true;
    default:
        return false;
    }
}
} // namespace

DesktopFrontEnd::DesktopFrontEnd() = default;

DesktopFrontEnd::~DesktopFrontEnd() {
    // The haptics object belongs to the platform, so it is taken back there before the controller
    // subsystem it depends on shuts down. The platform must therefore outlive the front end.
    if (_rumble) _platform->InstallHaptics(nullptr);
    if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // GL objects go while the context is still there; the window goes last.
    _overlay.reset();
    _renderer.reset();
}

// `failure` is set ahead of each stage and not at each return: Data until the sprites are loaded,
// Display from then on, None at the end. A new step that can fail has to stand in the stage whose
// cause it should report. An early return destroys the half-built object, so the destructor must
// cope with members that were never made.
std::unique_ptr<DesktopFrontEnd> DesktopFrontEnd::Create(const FrontEndOptions& options, std::string* error,
                                                         FrontEndFailure* failure) {
    if (failure) *failure = FrontEndFailure::Data;
    std::unique_ptr<DesktopFrontEnd> f(new DesktopFrontEnd());
    f->_platform = &Platform::Current();
    f->_assetsFolder = options.assetsFolder;
    // The sprites are data and need no GL: a bad file is reported as itself, display or not.
    f->_sprites = std::make_unique<SpriteAtlas>();
    if (!f->_sprites->LoadFile((options.assetsFolder / SPRITES_FILE).string(), error, SPRITES_FILE))
        return nullptr;
    if (failure) *failure = FrontEndFailure::Display;
    f->_consoleKey = options.consoleKey;
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.offscreen = options.offscreen;
    window.gles = options.gles;
    window.resizable = !options.offscreen;
    window.vsync = !options.offscreen;
    // A placement overrides the width and height taken from the options above.
    if (options.placement) {
        window.width = options.placement->width;
        window.height = options.placement->height;
        window.hidden = true; // shown once it stands where it belongs
    }
    f->_window = GlWindow::Create(window, error);
    if (!f->_window) return nullptr;
    if (options.placement && !options.offscreen) {
        SDL_Window* handle = f->_window->Handle();
        SDL_SetWindowMinimumSize(handle, WindowPlacement::MIN_WIDTH, WindowPlacement::MIN_HEIGHT);
        SDL_SetWindowPosition(handle, options.placement->x, options.placement->y);
        SDL_ShowWindow(handle);
    }
    // Has to follow SDL_ShowWindow, since a window manager moves the window when it is shown.
    if (!options.offscreen) f->MeasurePlacementOffset();
    Log::Debug("GL: {}", f->_window->Description());
    f->_platform->Device().graphicsDeviceName = f->_window->Description();

    f->_font = std::make_unique<Font>();
    if (!f->_font->LoadDefault(true, error)) return nullptr;
    // The renderer is built from the sprites and the font, so both are loaded before it.
    f->_renderer = std::make_unique<GlRenderer>(MeshLibrary::Shared(), *f->_sprites, *f->_font);
    if (!f->_renderer->Initialize(error)) return nullptr;
    if (!options.offscreen) {
        f->_overlay = std::make_unique<GlDebugOverlay>();
        // The overlay is optional: its error goes to a string of its own and Create carries on.
        // That is why the uses of _overlay test it for null.
        std::string overlayError;
        if (!f->_overlay->Initialize(*f->_window, &overlayError)) {
            Log::Warning("no debug overlay: {}", overlayError);
            f->_overlay.reset();
        } else {
            // The test reads the console's own flag, the same one the backquote key and the
            // panel's close button change, so there is no second state to keep in step.
            f->_overlay->AddPanel(DrawDebugConsolePanel,
                                  [platform = f->_platform] { return platform->Console().Visible(); });
        }
    }
    f->_canvases = std::make_unique<CanvasCollector>();
    f->_list = std::make_unique<RenderList>();
    if (failure) *failure = FrontEndFailure::None;
    return f;
}

int DesktopFrontEnd::BakeTrapIcons() {
    return TrapIconBaker::Bake(*_renderer, MeshLibrary::Shared(), *_sprites, _assetsFolder);
}

// The list is emptied and refilled on each call, the scene first and the canvases after it.
// Drawing stays in drawable pixels throughout. The overlay comes last, when the draw call count of
// this very frame is known; its frame time is the smoothed figure set before the step.
void DesktopFrontEnd::Draw(Scene& scene) {
    const glm::ivec2 size = _window->DrawableSize();
    _list->Clear();
    SceneCollector::Collect(scene, *_list);
    _canvases->Collect(scene, *_list, glm::vec2(size), *_sprites);
    _renderer->Render(*_list, size);
    if (_overlay) { // draws the stats when shown, and the console when that is shown
        DebugOverlayInfo info;
        info.frameMilliseconds = _frameMilliseconds;
        info.drawCalls = _renderer->Stats().drawCalls;
        info.objects = int(scene.ObjectCount());
        info.line = StageLine();
        _overlay->Draw(info);
    }
}

void DesktopFrontEnd::Present() {
    _window->Swap();
}

Bitmap DesktopFrontEnd::ReadFrame() const {
    return _renderer->ReadPixels(_window->DrawableSize());
}

const RenderStats& DesktopFrontEnd::Stats() const {
    return _renderer->Stats();
}

// In window units, the ones SDL reports the mouse in; on a high-density screen DrawableSize can be
// larger. RunWindow passes this size to Step, so the screen size and the pointer share one unit.
glm::vec2 DesktopFrontEnd::WindowSize() const {
    return glm::vec2(_window->WindowSize());
}

glm::ivec2 DesktopFrontEnd::DrawableSize() const {
    return _window->DrawableSize();
}

// Empties the SDL queue but hands the game at most one press or release per call. False means that
// quitting was asked for.
bool DesktopFrontEnd::PumpEvents(Engine& engine) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        HandleEvent(event, engine);
    ApplyPointerEdges(engine.Input());
    return !_quit;
}

void DesktopFrontEnd::HandleEvent(const SDL_Event& event, Engine& engine) {
    // The overlay sees each event first, and one it takes goes no further, so typing into the
    // console does not also play the game.
    if (_overlay && _overlay->ProcessEvent(event)) return;
    InputState& input = engine.Input();
    switch (event.type) {
    case SDL_QUIT:
        _quit = true;
        break;
    case SDL_WINDOWEVENT:
        HandleWindowEvent(event.window.event, engine);
        break;
    case SDL_APP_DIDENTERBACKGROUND:
        engine.SetAppPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        engine.SetAppPaused(false);
        break;

    // Mouse and first finger are the one pointer; the mouse events SDL makes from touches
    // would press it twice.
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        // The position is stored with the edge, because the edge may be applied some frames later,
        // when the mouse has moved on.
        _pointerEdges.push_back(
            {event.type == SDL_MOUSEBUTTONDOWN, glm::vec2(float(event.button.x), float(event.button.y))});
        break;
    case SDL_MOUSEMOTION:
        if (event.motion.which == SDL_TOUCH_MOUSEID) break;
        // While edges wait, motion is dropped: it is newer than they are, and applying it now
        // would move the pointer before a press that happened earlier.
        if (_pointerEdges.empty()) input.SetPointerPosition({float(event.motion.x), float(event.motion.y)});
        break;
    case SDL_MOUSEWHEEL:
        // With reversed scrolling SDL gives the opposite sign, so it is turned back and the game
        // sees one direction for the same wheel movement.
        if (event.wheel.which != SDL_TOUCH_MOUSEID)
            input.AddWheelSteps(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                                : event.wheel.y);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const glm::vec2 p = glm::vec2(event.tfinger.x, event.tfinger.y) * WindowSize(); // touches are 0..1
        // The first finger down owns the pointer until it lifts. A second finger matches neither
        // branch and is ignored, even after the first has gone, until it touches down anew.
        if (event.type == SDL_FINGERDOWN && _finger < 0) {
            _finger = event.tfinger.fingerId;
            _pointerEdges.push_back({true, p});
        } else if (event.tfinger.fingerId == _finger) {
            if (event.type == SDL_FINGERUP) {
                _finger = -1;
                _pointerEdges.push_back({false, p});
            } else if (_pointerEdges.empty()) {
                input.SetPointerPosition(p);
            }
        }
        break;
    }

    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        if (Key key; GameKey(event.key.keysym.sym, key)) input.SetKey(key, down);
        // A held key sends repeated key-down events; without this F1, F11 and the backquote would
        // toggle over and over.
        if (!down || event.key.repeat) break;
        // Escape is a game key (the level's pause toggles on it), never quit.
        if (event.key.keysym.sym == SDLK_F1 && _overlay) _overlay->SetVisible(!_overlay->Visible());
        if (DebugConsole& console = _platform->Console();
            event.key.keysym.sym == SDLK_BACKQUOTE && _consoleKey && console.Enabled())
            console.SetVisible(!console.Visible());
        if (event.key.keysym.sym == SDLK_F11) _window->ToggleFullscreen();
        break;
    }

    case SDL_CONTROLLERDEVICEADDED:
        // SDL also announces controllers that were connected from the start, so the check on
        // _rumble keeps one already in use from being replaced.
        if (_controllers && !_rumble) OpenControllerHaptics();
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        CloseControllerHaptics(event.cdevice.which);
        break;
    default:
        break;
    }
}

void DesktopFrontEnd::HandleWindowEvent(uint8_t what, Engine& engine) {
    switch (what) {
    case SDL_WINDOWEVENT_CLOSE:
        _quit = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // RunWindow stops stepping the game while this is set.
        _minimised = true;
        engine.SetAppPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
#ifdef __EMSCRIPTEN__
    case SDL_WINDOWEVENT_HIDDEN: // the page's tab went to the background
#endif
        engine.SetAppPaused(true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
        if (!_minimised) break;
        _minimised = false;
        engine.SetAppPaused(false);
        break;
    default:
        break;
    }
}

bool DesktopFrontEnd::Fullscreen() const {
    return _window->Fullscreen();
}

// Finds how far the window manager shifts the window from the asked position. Asked for 100,80 and
// found at 104,108, the offset is 4,28. RememberedPlacement passes it on together with the current
// rectangle. On other drivers the offset is left alone.
void DesktopFrontEnd::MeasurePlacementOffset() {
    // Only X11 window managers place a shown window themselves and say where they put it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string_view(driver) != "x11") return;
    SDL_Window* handle = _window->Handle();
    ScreenRect asked;
    SDL_GetWindowPosition(handle, &asked.x, &asked.y); // SDL's own idea until its events arrive
    // The manager's move comes within milliseconds of the window being shown. The events are only
    // looked at, not taken: the frame loop still gets them.
    const Uint32 window = SDL_GetWindowID(handle);
    const Uint64 start = SDL_GetTicks64();
    bool moved = false;
    // Ends at the first move of this window, or after PLACEMENT_WAIT_MS if none comes, so a
    // manager that leaves the window in place costs that wait once.
    while (!moved && SDL_GetTicks64() - start < PLACEMENT_WAIT_MS) {
        SDL_PumpEvents();
        SDL_Event events[32];
        const int n = SDL_PeepEvents(events, 32, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
        // SDL_PeepEvents gives -1 on an error, which just means no pass here; the time limit still
        // ends the outer loop.
        for (int i = 0; i < n; ++i)
            moved = moved ||
                    (events[i].window.windowID == window && events[i].window.event == SDL_WINDOWEVENT_MOVED);
        if (!moved) SDL_Delay(2);
    }
    ScreenRect placed;
    SDL_GetWindowPosition(handle, &placed.x, &placed.y);
    _placementOffset = {placed.x - asked.x, placed.y - asked.y, 0, 0};
    if (moved)
        Log::Debug("window manager put the window {},{} from where it was asked", _placementOffset.x,
                   _placementOffset.y);
}

ScreenRect DesktopFrontEnd::RememberedPlacement() const {
    return WindowPlacement::Remembered(Placement(), _placementOffset);
}

ScreenRect DesktopFrontEnd::Placement() const {
    ScreenRect r;
    SDL_GetWindowPosition(_window->Handle(), &r.x, &r.y);
    SDL_GetWindowSize(_window->Handle(), &r.width, &r.height);
    return r;
}

// One edge per call. If a quick tap's press and release arrive in the same pump, the press goes to
// this frame and the release to the next, so the game sees the pointer held for a frame instead of
// missing the tap.
void DesktopFrontEnd::ApplyPointerEdges(InputState& input) {
    if (_pointerEdges.empty()) return;
    const PointerEdge edge = _pointerEdges.front();
    _pointerEdges.pop_front();
    if (edge.press)
        input.PressPointer(edge.position);
    else
        input.ReleasePointer(edge.position);
}

// On failure _controllers stays false, which keeps later controller events from opening anything
// and the destructor from quitting a subsystem that never started.
void DesktopFrontEnd::StartControllerHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Debug("no game controllers: {}", SDL_GetError());
        return;
    }
    _controllers = true;
    OpenControllerHaptics();
}

void DesktopFrontEnd::OpenControllerHaptics() {
    std::unique_ptr<SdlHaptics> rumble = SdlHaptics::OpenFirst();
    if (!rumble) return;
    // The platform takes ownership below; _rumble is a plain pointer kept to recognise the
    // controller again. Whoever replaces the haptics has to reset it, or it would dangle.
    _rumble = rumble.get();
    _platform->InstallHaptics(std::move(rumble));
}

void DesktopFrontEnd::CloseControllerHaptics(int32_t removedInstance) {
    // The removal of a controller that is not the one in use changes nothing.
    if (!_rumble || _rumble->InstanceId() != removedInstance) return;
    // Cleared before the platform lets go of the object it points to. The last call then looks for
    // another controller that is still connected.
    _rumble = nullptr;
    _platform->InstallHaptics(nullptr); // back to no haptics, until another controller arrives
    OpenControllerHaptics();
}

namespace {
constexpr int DEFAULT_FRAME_RATE = 60;
constexpr uint32_t MINIMISED_WAIT_MS = 250;

// The usable area (without panels and docks) of the display that holds `point`, else the first.
std::optional<ScreenRect> UsableArea(const ScreenRect* near) {
    // The centre of `near` decides. With two displays 1920 wide side by side, a window at x 1900
    // and 540 wide has its centre at 2170, so it belongs to the second. If no display holds the
    // centre, as after a monitor was unplugged, display 0 remains.
    int display = 0;
    if (near) {
        const SDL_Point p{near->x + near->width / 2, near->y + near->height / 2};
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds;
            if (SDL_GetDisplayBounds(i, &bounds) == 0 && SDL_PointInRect(&p, &bounds)) display = i;
        }
    }
    SDL_Rect r;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) return std::nullopt;
    return ScreenRect{r.x, r.y, r.w, r.h};
}

// Where the window opens: as the player left it, else fitted to the screen; --size wins.
std::optional<ScreenRect> ChoosePlacement(const CommandLine& options, const PreferenceStore& prefs) {
    // No placement means that Create uses the plain width and height and does not position the
    // window itself.
    if (options.sizeGiven) return std::nullopt;
    // Video is started just to ask about the displays, before any window exists. SDL counts these
    // starts, so the matching quit below does not disturb other users of the subsystem.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::nullopt;
    ScreenRect saved;
    const bool remembered = WindowPlacement::Load(prefs, saved);
    std::optional<ScreenRect> placement;
    if (const auto usable = UsableArea(remembered ? &saved : nullptr))
        placement = remembered ? WindowPlacement::Restore(saved, *usable) : WindowPlacement::First(*usable);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return placement;
}

// Without vsync a frame would follow the last at once: wait out the rest of the frame's share.
void CapFrameRate(uint64_t frameStart, double ticksPerSecond) {
    // At 60 frames a second the share is 16.67 ms; after 5 ms of work 11.67 are left and the delay
    // is cut down to 11, so rounding does not lengthen the frame. A share already used up, as
    // after a swap that waited for vsync, adds no delay.
    const int rate = TargetFrameRate::Get() > 0 ? TargetFrameRate::Get() : DEFAULT_FRAME_RATE;
    const double spent = double(SDL_GetPerformanceCounter() - frameStart) / ticksPerSecond;
    const double left = 1.0 / rate - spent;
    if (left > 0.001) SDL_Delay(uint32_t(left * 1000.0));
}

// Closing the window keeps the game as it stands and the window where it was.
void SaveOnQuit(Engine& engine, const DesktopFrontEnd& frontEnd) {
    // There may be no save manager, and then only the window's place is kept. A fullscreen window
    // is skipped, since its rectangle is not where the player put the window.
    if (SaveLoadManager* saves = SaveLoadManager::Instance()) saves->SaveGeneralData(saves->GeneralData());
    if (!frontEnd.Fullscreen()) WindowPlacement::Save(engine.Preferences(), frontEnd.RememberedPlacement());
}
} // namespace

bool ConsoleKeyAllowed(const CommandLine& options, const PreferenceStore& prefs) {
    return options.consoleKey || prefs.GetInt(CONSOLE_KEY_PREFS) != 0;
}

int RunWindow(const CommandLine& options) {
    // Made first, gone last: the sound device closes after the engine and the window are gone.
    Platform platform;
    std::string error;
    std::unique_ptr<MixerAudio> mixer = MixerAudio::Open(&error);
    if (mixer)
        platform.InstallAudio(std::move(mixer));
    else
        Log::Info("no sound: {}", error);
    // Links (the consent screen's) open in the system browser; SDL starts it without a shell.
    platform.Links().Install([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open {}: {}", url, SDL_GetError());
    });
    std::unique_ptr<GameRun> run = GameRun::Start(options, platform);
    if (!run) return 1;
    Engine& engine = run->GetEngine();

    FrontEndOptions view;
    view.width = options.width;
    view.height = options.height;
    view.assetsFolder = options.assetsDir;
    // The remembered place is in the engine's preferences, so the run has to be started before the
    // window can be placed.
    view.placement = ChoosePlacement(options, engine.Preferences());
    view.consoleKey = ConsoleKeyAllowed(options, engine.Preferences());
    FrontEndFailure failure = FrontEndFailure::None;
    std::unique_ptr<DesktopFrontEnd> frontEnd = DesktopFrontEnd::Create(view, &error, &failure);
    // Bad data gets its own message, because the advice further down about running without a
    // display would not help.
    if (!frontEnd && failure == FrontEndFailure::Data) {
        std::fprintf(stderr, "trapline: %s\n", error.c_str());
        return 1;
    }
    // Creation can succeed on a driver that shows nothing, so this is checked afterwards and
    // treated like a window that failed to open.
    if (frontEnd && !OnScreen()) {
        frontEnd.reset();
        error = "no display found";
    }
    if (!frontEnd) {
        std::fprintf(stderr,
                     "trapline: cannot open the game window (%s).\n"
                     "Without a display, run it with --headless, or --screenshot FILE for a picture.\n",
                     error.c_str());
        return 1;
    }
    const ScreenRect placed = frontEnd->Placement();
    Log::Info("window at {},{} size {}x{}", placed.x, placed.y, placed.width, placed.height);
    frontEnd->StartControllerHaptics();
    frontEnd->BakeTrapIcons();
    // The hook refers to local variables, and frontEnd is destroyed before run, so it must not be
    // called once this function starts to return.
    engine.SetRenderHook([&] {
        frontEnd->Draw(engine.GetScene());
        frontEnd->Present();
    });

    const double ticksPerSecond = double(SDL_GetPerformanceFrequency());
    uint64_t last = SDL_GetPerformanceCounter();
    float delta = FIRST_FRAME_DELTA;
    float smoothed = FIRST_FRAME_DELTA * 1000.0f;
    // A negative count runs until the window closes. Passes spent minimised count as frames too.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!frontEnd->PumpEvents(engine)) break;
        if (frontEnd->Minimised()) {
            // With a null event SDL leaves what arrived in the queue, so the next PumpEvents
            // handles it; the wait only saves the processor from spinning.
            SDL_WaitEventTimeout(nullptr, MINIMISED_WAIT_MS);
            last = SDL_GetPerformanceCounter(); // no catching up on the time spent away
            delta = FIRST_FRAME_DELTA;
            continue;
        }
        frontEnd->SetFrameMilliseconds(smoothed);
        // A failed step leaves at once, without SaveOnQuit or Finish.
        if (!run->Step(delta, frontEnd->WindowSize())) return 1;
        // Gets the same start time that delta is measured from, so the wait becomes part of the
        // next delta and game time keeps up with real time.
        CapFrameRate(last, ticksPerSecond);
        const uint64_t now = SDL_GetPerformanceCounter();
        delta = float(double(now - last) / ticksPerSecond);
        last = now;
        // Moves a tenth of the way to the new value: from 16.7, a single frame of 36.7 ms raises
        // the figure to 18.7.
        smoothed += (delta * 1000.0f - smoothed) * FRAME_TIME_SMOOTHING;
    }
    // Comes while the window still exists, because its position is read from it.
    SaveOnQuit(engine, *frontEnd);
    return run->Finish() ? 0 : 1;
}

} // namespace tl
