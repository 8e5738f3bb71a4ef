#pragma once
// Registers every component type of the engine layer and the game, as the program does.

#include "core/RegisterCoreTypes.h"
#include "enemies/RegisterEnemiesTypes.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/navigation/RegisterNavigationTypes.h"
#include "platform/particles/RegisterParticleTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/ui/RegisterUiTypes.h"
#include "screens/RegisterCardTypes.h"
#include "screens/RegisterScreensTypes.h"
#include "services/RegisterServicesTypes.h"
#include "traps/RegisterTrapsTypes.h"
#include "ui/RegisterGameUiTypes.h"
#include "ui/RegisterWidgetTypes.h"

namespace tl::test {

inline void RegisterGameTypes() {
    RegisterUiTypes();
    RegisterAnimationTypes();
    RegisterParticleTypes();
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
    RegisterRenderTypes();
    RegisterCoreTypes();
    RegisterServicesTypes();
    RegisterGameUiTypes();
    RegisterWidgetTypes();
    RegisterScreensTypes();
    RegisterEnemiesTypes();
    RegisterTrapsTypes();
    RegisterCardTypes();
}

} // namespace tl::test
