/*
 * Builds one ImGui frame per Draw call over the current framebuffer and tells the caller which
 * input events ImGui has claimed. Until Initialize succeeds, drawing and event handling return at
 * once and the destructor has nothing to free. The statistics window follows the visible flag,
 * while a panel with its own predicate can bring up the frame even when the flag is off.
 */
#include "platform/render/gl/GlDebugOverlay.h"

#include "platform/render/gl/GlWindow.h"

#include <SDL2/SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <epoxy/gl.h>
#include <imgui.h>

namespace tl {

// The back ends go before the context because they keep their state in it. The GL context must
// still be current, since the OpenGL back end deletes its GL objects here.
GlDebugOverlay::~GlDebugOverlay() {
    if (!_initialized) return;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool GlDebugOverlay::Initialize(GlWindow& window, std::string* error) {
    // A repeated call succeeds without looking at the window it is given.
    if (_initialized) return true;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing written next to the game
    ImGui::StyleColorsDark();
    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.Context()) ||
        !ImGui_ImplOpenGL3_Init(window.IsGles() ? "#version 300 es" : "#version 330 core")) {
        if (error) *error = "cannot start the ImGui back ends";
        ImGui::DestroyContext();
        return false;
    }
    _initialized = true;
    return true;
}

bool GlDebugOverlay::ProcessEvent(const SDL_Event& event) {
    if (!_initialized) return false;
    // ImGui gets the event even while nothing is shown, so its idea of held keys and mouse
    // position is current when a panel appears.
    ImGui_ImplSDL2_ProcessEvent(&event);
    if (!_visible && !AnyPanelShown()) return false;
    const ImGuiIO& io = ImGui::GetIO();
    const bool pointer = event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP ||
                         event.type == SDL_MOUSEMOTION || event.type == SDL_MOUSEWHEEL;
    const bool keyboard = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || event.type == SDL_TEXTINPUT;
    // Other event types, such as window events, always reach the caller as unused.
    return (pointer && io.WantCaptureMouse) || (keyboard && io.WantCaptureKeyboard);
}

bool GlDebugOverlay::AnyPanelShown() const {
    // Panels without a predicate do not count here, as they depend on the visible flag alone.
    for (const Panel& p : _panels)
        if (p.shown && p.shown()) return true;
    return false;
}

void GlDebugOverlay::Draw(const DebugOverlayInfo& info) {
    if (!_initialized || (!_visible && !AnyPanelShown())) return;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                                   ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoMove;
    // ImGui wants End after Begin whatever Begin returned, so the End below depends on the same
    // flag and not on this whole condition.
    if (_visible && ImGui::Begin("##stats", nullptr, flags)) {
        const float fps = info.frameMilliseconds > 0.0f ? 1000.0f / info.frameMilliseconds : 0.0f;
        ImGui::Text("%.2f ms  (%.0f fps)", info.frameMilliseconds, fps);
        ImGui::Text("draw calls %d", info.drawCalls);
        ImGui::Text("objects %d", info.objects);
        // Printed unformatted so that a percent sign in the line is not read as a format.
        if (!info.line.empty()) ImGui::TextUnformatted(info.line.c_str());
    }
    if (_visible) ImGui::End();
    for (const Panel& panel : _panels)
        if (panel.shown ? panel.shown() : _visible) panel.draw();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

} // namespace tl
