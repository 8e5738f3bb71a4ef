#pragma once
// Runs the game as the options say: a window, headless frames, or an offscreen screenshot.
// Returns the process exit code: 0 on success, 1 when data files fail to load.

#include "app/CommandLine.h"

namespace tl {

class Engine;

int Run(const CommandLine& options);
// Registers every component type of the engine layer and the game.
void RegisterAllTypes();
// Loads the first scene: the start scene, or with `level` > 0 that level's scene on its own.
// Returns false after printing the loader's message.
bool StartGame(Engine& engine, int level);

} // namespace tl
