#pragma once
// Draws the in-game debug console into the overlay's ImGui frame: what the commands printed,
// the registered commands with their descriptions, and a command line with history (up and
// down arrows).

namespace tl {

void DrawDebugConsolePanel();

} // namespace tl
