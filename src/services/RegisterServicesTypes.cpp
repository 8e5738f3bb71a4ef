/*
 * Adds the component types of this layer to the global type registry, each under a string equal to
 * its class name. A type has to be added here before it can be found there by that name.
 */
#include "services/RegisterServicesTypes.h"

#include "services/GDPR_screen_handler.h"
#include "services/IngameDebugConsole.h"
#include "services/LocalAdOverlay.h"
#include "services/SDKEvents.h"
#include "services/VantrelCallbacks.h"
#include "services/VantrelIntegration.h"
#include "services/VantrelLauncher.h"

namespace tl {

void RegisterServicesTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<SDKEvents>("SDKEvents");
    r.Add<VantrelLauncher>("VantrelLauncher");
    r.Add<VantrelCallbacks>("VantrelCallbacks");
    r.Add<VantrelIntegration>("VantrelIntegration");
    r.Add<GDPR_screen_handler>("GDPR_screen_handler");
    r.Add<LocalAdOverlay>("LocalAdOverlay");
    r.Add<IngameDebugConsole>("IngameDebugConsole");
}

} // namespace tl
