#pragma once
// The outside services the publisher layer talks to, one slot each; the platform holds them.
// Tests put recording fakes in the slots before the layer starts; the layer fills the empty ones
// with the local services.

#include <memory>

namespace tl {

class AdMediationService;
class AnalyticsService;
class AttributionService;
class RemoteConfigService;
class SocialService;
class AdNetworkService;

struct OutsideServices {
    std::unique_ptr<AnalyticsService> analytics;
    std::unique_ptr<AdMediationService> adMediation;
    std::unique_ptr<RemoteConfigService> remoteConfig;
    std::unique_ptr<AttributionService> attribution;
    std::unique_ptr<SocialService> social;
    std::unique_ptr<AdNetworkService> adNetwork;

    OutsideServices();
    ~OutsideServices();
    OutsideServices(OutsideServices&&) noexcept;
    OutsideServices& operator=(OutsideServices&&) noexcept;

    // Empties every slot.
    void Reset() { *this = OutsideServices{}; }
};

} // namespace tl
