#pragma once

namespace tl {
// Registers the level-flow components with the type registry so scenes can name them.
void RegisterCoreTypes();
} // namespace tl
