/*
 * Opens an SDL window with an OpenGL context and wraps the SDL calls that act on it. Create works
 * in a fixed order: video subsystem, context attributes, window, context, then the version check,
 * which needs the context current. A failure at any step returns null, and the destructor releases
 * whatever had been made by then. The sizes come in two units, window units and drawable pixels,
 * which differ on high-density displays.
 */
#include "platform/render/gl/GlWindow.h"

#include "platform/render/gl/GlDriverPin.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <fmt/format.h>

namespace tl {

namespace {
// Stores the message only if the caller asked for one.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}
} // namespace

std::unique_ptr<GlWindow> GlWindow::Create(const WindowOptions& options, std::string* error) {
    std::unique_ptr<GlWindow> window(new GlWindow());
    window->_offscreen = options.offscreen;
    window->_gles = options.gles;

    // SDL runs one video driver at a time. If video is already up, an offscreen request can only
    // be met when that driver is the offscreen one; otherwise Create gives up instead of opening a
    // window on a real display.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        if (options.offscreen && (!driver || std::string_view(driver) != "offscreen")) {
            Fail(error, fmt::format("offscreen window asked for, but SDL video already runs on \"{}\"",
                                    driver ? driver : "?"));
            return nullptr;
        }
    } else {
        // Override: an SDL_VIDEODRIVER left in the environment must not send a screenshot to a display.
        if (options.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            Fail(error, fmt::format("SDL video init failed: {}", SDL_GetError()));
            return nullptr;
        }
        // Set only when video was started here, so the destructor does not shut it down for
        // someone else.
        window->_ownsVideo = true;
    }

    // Attributes are global to SDL and outlast a window, so leftovers from an earlier one are
    // cleared. They must be set before the window is created, since they decide its pixel format.
    SDL_GL_ResetAttributes();
    if (options.gles) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    // With 0 samples the reset defaults stay, which means no multisampling.
    if (options.msaaSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden || options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window->_window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       options.width, options.height, flags);
    if (!window->_window) {
        Fail(error, fmt::format("cannot create the window: {}", SDL_GetError()));
        return nullptr;
    }
    window->_context = SDL_GL_CreateContext(window->_window);
    if (!window->_context) {
        Fail(error, fmt::format("cannot create an OpenGL {} context: {}",
                                options.gles ? "ES 3.0" : "3.3 core", SDL_GetError()));
        return nullptr;
    }
    SDL_GL_MakeCurrent(window->_window, window->_context);
    KeepGlDriverLoaded();
    // Encoded as ten times the major plus the minor version and read from the current context. A
    // desktop 3.2 context gives 32 and is refused, while ES 3.0 gives 30 and passes when gles was
    // asked for.
    const int version = epoxy_gl_version();
    if (version < 30 || (!options.gles && version < 33)) {
        Fail(error,
             fmt::format("OpenGL {}.{} is too old (3.3 core or ES 3.0 needed)", version / 10, version % 10));
        return nullptr;
    }
    // The swap interval applies to the current context, so this must follow MakeCurrent.
    if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return window;
}

// Undoes Create in reverse: the context goes before its window, and the window before the video
// subsystem. Each step is checked because a failed Create leaves some of them unset.
GlWindow::~GlWindow() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    if (_ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlWindow::WindowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    return {w, h};
}

// In pixels, the unit the GL viewport needs; WindowSize can be smaller.
glm::ivec2 GlWindow::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    return {w, h};
}

// A window 1280 wide with 2560 pixels gives 2. A zero width gives 1 instead of dividing by zero.
float GlWindow::PixelRatio() const {
    const glm::ivec2 window = WindowSize();
    return window.x > 0 ? float(DrawableSize().x) / float(window.x) : 1.0f;
}

void GlWindow::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

void GlWindow::Swap() {
    SDL_GL_SwapWindow(_window);
}

// Uses the desktop kind of fullscreen, which keeps the display's resolution.
void GlWindow::SetFullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// True for either kind of fullscreen, not just the one SetFullscreen uses.
bool GlWindow::Fullscreen() const {
    return (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

// Asks the current context, so this window's must be current; a null string is shown as "?".
std::string GlWindow::Description() const {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return fmt::format("{} on {}", version ? version : "?", renderer ? renderer : "?");
}

} // namespace tl
