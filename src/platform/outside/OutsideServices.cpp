/*
 * Keeps one program-wide set of service slots, built on first use; a reset assigns an empty set
 * over it, destroying the held services while references to the set stay valid.
 */
#include "platform/outside/OutsideServices.h"

#include "platform/outside/AdMediationService.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/outside/AttributionService.h"
#include "platform/outside/RemoteConfigService.h"
#include "platform/outside/SocialService.h"

namespace tl {

OutsideServices& OutsideServices::Current() {
    static OutsideServices services;
    return services;
}

void OutsideServices::Reset() {
    Current() = OutsideServices{};
}

} // namespace tl
