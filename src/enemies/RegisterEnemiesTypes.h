#pragma once

namespace tl {
// Registers the stickman, spawning, pools, wave progress and tap attack components.
void RegisterEnemiesTypes();
} // namespace tl
