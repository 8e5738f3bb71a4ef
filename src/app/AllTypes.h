#pragma once
// The one list of registered component types, in registration order (a base before the types
// derived from it). The program and the tests both register through it; it runs once per process,
// so a type met twice in it is a real mistake that TypeRegistry reports.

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
#include "traps/kinds/RegisterTrapKindsTypes.h"
#include "ui/RegisterGameUiTypes.h"
#include "ui/RegisterWidgetTypes.h"

namespace tl {

inline void RegisterAllTypesOnce() {
    static const bool registered = [] {
        RegisterUiTypes();
        RegisterRenderTypes();
        RegisterPhysicsTypes();
        RegisterNavigationTypes();
        RegisterAnimationTypes();
        RegisterParticleTypes();
        RegisterCoreTypes();
        RegisterServicesTypes();
        RegisterEnemiesTypes();
        RegisterTrapsTypes();
        RegisterTrapKindsTypes();
        RegisterGameUiTypes();
        RegisterScreensTypes();
        RegisterCardTypes();
        RegisterWidgetTypes();
        return true;
    }();
    (void)registered;
}

} // namespace tl
