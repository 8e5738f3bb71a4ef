#pragma once
// Starts the attribution service from its settings and reports ad revenue to it.

#include "platform/outside/AdMediationService.h"
#include "services/IInitilizable.h"

namespace tl {

class AttributionInitializer : public IInitilizable {
public:
    AttributionInitializer(); // subscribes to the ad-mediation start-up
    ~AttributionInitializer() override;
    Routine Initilize(std::string uuid) override;

private:
    void OnAdRevenuePaid(const AdInfo& info);
    std::string _uuid;
};

} // namespace tl
