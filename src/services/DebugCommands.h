#pragma once
// The debug console commands of the services layer: the stored identity and counters, the
// mediation debugger, and showing a full-screen ad (the game itself shows none).

namespace tl {

void RegisterDebugCommands();

} // namespace tl
