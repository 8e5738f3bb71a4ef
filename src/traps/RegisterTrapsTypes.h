#pragma once
// Registers the trap model, posts, placement, hit handlers and the trap kinds with the type
// registry, so scenes and prefabs can create them by name.

namespace tl {

void RegisterTrapsTypes();

} // namespace tl
