#include "platform/navigation/RegisterNavigationTypes.h"

#include "platform/navigation/NavAgent.h"
#include "platform/navigation/NavigationSettings.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void RegisterNavigationTypes() {
    TypeRegistry::Global().Add<NavAgent>("NavAgent");
    TypeRegistry::Global().Add<NavigationSettings>("NavigationSettings");
    // Every scene builds its navmesh when it loads, even if its agents switch on later.
    Scene::AddDefaultSystem([](Scene& scene) { scene.System<NavigationSystem>(); });
}

} // namespace tl
