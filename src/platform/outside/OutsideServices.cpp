/*
 * Defines the special members where the service types are complete: unique_ptr needs the full type
 * to delete what it holds, and the header only forward-declares them.
 */
#include "platform/outside/OutsideServices.h"

#include "platform/outside/AdMediationService.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/outside/AttributionService.h"
#include "platform/outside/RemoteConfigService.h"
#include "platform/outside/SocialService.h"

namespace tl {

OutsideServices::OutsideServices() = default;
OutsideServices::~OutsideServices() = default;
OutsideServices::OutsideServices(OutsideServices&&) noexcept = default;
OutsideServices& OutsideServices::operator=(OutsideServices&&) noexcept = default;

} // namespace tl
