#pragma once

namespace tl {
// Registers the particle components (ParticleEffect) with the type registry.
void RegisterParticleTypes();
} // namespace tl
