#pragma once

namespace tl {
// Registers the game's UI toolkit components (appear controllers and friends).
void RegisterGameUiTypes();
} // namespace tl
