#pragma once

namespace tl {
// Registers the progression-screen components.
void RegisterScreensTypes();
} // namespace tl
