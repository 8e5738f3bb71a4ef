#include "platform/navigation/RegisterNavigationTypes.h"

#include "platform/navigation/NavAgent.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void RegisterNavigationTypes() {
    TypeRegistry::Global().Add<NavAgent>("NavAgent");
}

} // namespace tl
