#pragma once

namespace tl {
// Registers the navigation components (NavAgent) with the type registry.
void RegisterNavigationTypes();
} // namespace tl
