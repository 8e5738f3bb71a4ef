#pragma once
// The SDL window and its OpenGL context: portrait 540 x 960 by default, resizable, HiDPI aware
// (draw at DrawableSize, lay out at WindowSize), with a fullscreen toggle. With `offscreen` it
// uses SDL's offscreen video driver (EGL, no display) for screenshots and image tests.

#include <glm/vec2.hpp>

#include <memory>
#include <string>

struct SDL_Window;

namespace tl {

struct WindowOptions {
    std::string title = "Trapline";
    int width = 540;
    int height = 960;
    bool resizable = true;
    bool offscreen = false; // SDL_VIDEODRIVER=offscreen: no display needed
    bool hidden = false;
    bool vsync = true;
    bool gles = false; // an OpenGL ES 3.0 context instead of desktop 3.3 core
    int msaaSamples = 0;
};

class GlWindow {
public:
    // Fails with a message (no window, no context, GL too old); never throws.
    static std::unique_ptr<GlWindow> Create(const WindowOptions& options, std::string* error = nullptr);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Sizes: window points for input and layout, drawable pixels for rendering.
    glm::ivec2 WindowSize() const;
    glm::ivec2 DrawableSize() const;
    float PixelRatio() const;

    // Presentation
    void MakeCurrent();
    void Swap();
    void SetFullscreen(bool fullscreen);
    bool Fullscreen() const;
    void ToggleFullscreen() { SetFullscreen(!Fullscreen()); } // the app calls it on F11

    // Details
    SDL_Window* Handle() const { return _window; }
    void* Context() const { return _context; }
    bool Offscreen() const { return _offscreen; }
    bool IsGles() const { return _gles; }
    std::string Description() const; // GL version and renderer, for the log

private:
    GlWindow() = default;

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _offscreen = false;
    bool _gles = false;
    bool _ownsVideo = false;
};

} // namespace tl
