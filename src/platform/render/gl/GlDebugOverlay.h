#pragma once
// The debug overlay drawn with Dear ImGui over the frame: frame time, draw calls, object count
// and one free line of text (the stage, say). The app flips it with SetVisible on F1. Other
// debug panels (the console) draw into the same ImGui frame through AddPanel.

#include <functional>
#include <string>
#include <vector>

union SDL_Event;

namespace tl {

class GlWindow;

struct DebugOverlayInfo {
    float frameMilliseconds = 0.0f;
    int drawCalls = 0;
    int objects = 0;
    std::string line;
};

class GlDebugOverlay {
public:
    GlDebugOverlay() = default;
    ~GlDebugOverlay();
    GlDebugOverlay(const GlDebugOverlay&) = delete;
    GlDebugOverlay& operator=(const GlDebugOverlay&) = delete;

    // Creates the ImGui context and its SDL and OpenGL back ends for the window.
    bool Initialize(GlWindow& window, std::string* error = nullptr);

    // Visibility
    void SetVisible(bool visible) { _visible = visible; }
    bool Visible() const { return _visible; }

    // Input: returns true when the overlay used the event (the game should not see it).
    bool ProcessEvent(const SDL_Event& event);

    // Panels drawn inside the overlay's ImGui frame while it is visible, or, with `shown`, while
    // that says so (the console has a key of its own).
    void AddPanel(std::function<void()> panel, std::function<bool()> shown = {}) {
        _panels.push_back({std::move(panel), std::move(shown)});
    }

    // Draws over whatever is in the framebuffer; call after the renderer, before Swap.
    void Draw(const DebugOverlayInfo& info);

private:
    bool _initialized = false;
    bool _visible = false;
    struct Panel {
        std::function<void()> draw;
        std::function<bool()> shown;
    };
    bool AnyPanelShown() const;
    std::vector<Panel> _panels;
};

} // namespace tl
