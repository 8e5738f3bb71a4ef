#pragma once

namespace tl {
// Registers the animation components (Animator) with the type registry.
void RegisterAnimationTypes();
} // namespace tl
