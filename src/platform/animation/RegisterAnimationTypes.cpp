/*
 * Binds the Animator class to the name "Animator" in the global type registry.
 */
#include "platform/animation/RegisterAnimationTypes.h"

#include "platform/animation/Animator.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void RegisterAnimationTypes() {
    TypeRegistry::Global().Add<Animator>("Animator");
}

} // namespace tl
