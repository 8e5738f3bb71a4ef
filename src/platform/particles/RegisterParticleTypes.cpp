/*
 * Ties the ParticleEffect type to its text name in the one global registry.
 */
#include "platform/particles/RegisterParticleTypes.h"

#include "platform/particles/ParticleEffect.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void RegisterParticleTypes() {
    TypeRegistry::Global().Add<ParticleEffect>("ParticleEffect");
}

} // namespace tl
