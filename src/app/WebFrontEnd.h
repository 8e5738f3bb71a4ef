#pragma once
// The program's face in a browser page: the window front end drawing into the page's canvas over
// WebGL 2, driven one frame per browser frame, with the data folder on the page's IndexedDB and
// the events record handed to the page's script as it is written.

#include "app/CommandLine.h"

namespace tl {

// Where the page mounts its IndexedDB: progress, preferences and identity files live here.
inline constexpr const char* WEB_DATA_FOLDER = "/data";

// Starts the game in the page and hands the frames to the browser; returns at once. Returns 1
// (after printing why) when the game cannot start.
int RunWeb(const CommandLine& options);

} // namespace tl
