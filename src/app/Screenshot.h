#pragma once
// Screenshot mode: the game on an offscreen GL context (no display needed), --frames frames
// (default 60, at least one) at a fixed 1/60 s, every one of them drawn so animations and
// particles look as they would in the window; the last frame is written as a PNG.

#include "app/CommandLine.h"

namespace tl {

// Returns the exit code: 0 once the PNG is written, 1 when the scene, the context or the file fail.
int RunScreenshot(const CommandLine& options);

} // namespace tl
