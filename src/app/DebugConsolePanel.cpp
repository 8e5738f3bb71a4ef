/*
 * Draws the console window and passes typed or clicked commands to the platform's DebugConsole,
 * which holds the commands, output, history and visible flag. What must last between frames sits
 * in PanelState, shared by the drawing function and the history callback. It has to run inside an
 * open ImGui frame.
 */
#include "app/DebugConsolePanel.h"

#include "platform/outside/DebugConsole.h"
#include "platform/outside/Platform.h"

#include <imgui.h>

#include <cstring>
#include <string>

namespace tl {

namespace {
struct PanelState {
    char line[256] = "";
    int historyAt = -1; // -1: a new line, else the history entry shown
    bool scrollToEnd = true;
    bool focus = true;
};
// The panel's state is the run's, next to the console it types into.
PanelState& Panel() {
    return Platform::Current().Slot<PanelState>();
}

// With three entries, Up from a new line shows 2, 1, 0 and then stays at 0; Down from 2 returns to
// -1, which leaves the line empty.
int HistoryCallback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackHistory) return 0;
    const auto& history = Platform::Current().Console().History();
    if (history.empty()) return 0;
    int& at = Panel().historyAt;
    if (data->EventKey == ImGuiKey_UpArrow)
        at = at < 0 ? int(history.size()) - 1 : (at > 0 ? at - 1 : 0);
    else if (data->EventKey == ImGuiKey_DownArrow && at >= 0)
        at = at + 1 < int(history.size()) ? at + 1 : -1;
    // ImGui owns the text while it is being edited, so the change goes through `data` and not
    // through panel.line.
    data->DeleteChars(0, data->BufTextLen);
    if (at >= 0) data->InsertChars(0, history[size_t(at)].c_str());
    return 0;
}
} // namespace

void DrawDebugConsolePanel() {
    DebugConsole& console = Platform::Current().Console();
    PanelState& panel = Panel();
    const ImGuiViewport* view = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(ImVec2(view->Pos.x + 8, view->Pos.y + view->Size.y * 0.45f), ImGuiCond_Appearing);
    ImGui::SetNextWindowSize(ImVec2(view->Size.x - 16, view->Size.y * 0.5f), ImGuiCond_Appearing);
    ImGui::SetNextWindowBgAlpha(0.85f);
    bool open = true;
    // ImGui wants End even when Begin returns false, as for a collapsed window.
    if (!ImGui::Begin("Debug console", &open, ImGuiWindowFlags_NoSavedSettings)) {
        ImGui::End();
        if (!open) console.SetVisible(false);
        return;
    }
    if (ImGui::CollapsingHeader("Commands", ImGuiTreeNodeFlags_DefaultOpen))
        for (const DebugConsole::Command& c : console.Commands()) {
            if (ImGui::SmallButton(c.name.c_str())) {
                console.Run(c.name);
                panel.scrollToEnd = true;
            }
            ImGui::SameLine();
            ImGui::TextDisabled("%s", c.description.c_str());
        }
    // Room kept below the output for the command line.
    const float footer = ImGui::GetStyle().ItemSpacing.y + ImGui::GetFrameHeightWithSpacing();
    ImGui::BeginChild("##output", ImVec2(0, -footer), true, ImGuiWindowFlags_HorizontalScrollbar);
    for (const std::string& line : console.Output())
        ImGui::TextUnformatted(line.c_str());
    // Done after the lines are laid out, and once per request, so the user can scroll back up.
    if (panel.scrollToEnd) ImGui::SetScrollHereY(1.0f);
    panel.scrollToEnd = false;
    ImGui::EndChild();
    // The focus call applies to the next widget, so it must stay directly before InputText.
    if (panel.focus) {
        ImGui::SetKeyboardFocusHere();
        panel.focus = false;
    }
    const ImGuiInputTextFlags flags =
        ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_CallbackHistory;
    if (ImGui::InputText("command", panel.line, sizeof panel.line, flags, HistoryCallback)) {
        console.Run(panel.line);
        panel.line[0] = '\0';
        panel.historyAt = -1;
        panel.scrollToEnd = true;
        panel.focus = true;
    }
    ImGui::End();
    if (!open) console.SetVisible(false);
}

} // namespace tl
