/*
 * Starts the attribution service and passes the money earned by ads on to it. Control arrives by
 * two paths: Initilize copies the settings into the service's configuration and remembers the user
 * id, while the constructor hooks into the ad-mediation start-up, which in turn hooks up the paid
 * events. The two meet in OnAdRevenuePaid, which sends each payment together with the remembered
 * id.
 */
#include "services/AttributionInitializer.h"

#include "platform/outside/AttributionService.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "services/VantrelCallbacks.h"
#include "services/VantrelLogger.h"
#include "services/VantrelSettings.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

namespace tl {

AttributionInitializer::AttributionInitializer() {
    // The revenue handlers are added only once mediation reports its start, so until then no
    // payment reaches this object.
    VantrelCallbacks::OnAdMediationInitialized().Add(this, [this](const AdMediationConfiguration&) {
        for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::MREC})
            VantrelCallbacks::Of(kind).OnAdRevenuePaid.Add(
                this, [this](const std::string&, const AdInfo& info) { OnAdRevenuePaid(info); });
    });
}

// The handlers capture this, so they must be gone before the object is. The owner pointer and the
// four ad kinds have to match those used in the constructor.
AttributionInitializer::~AttributionInitializer() {
    VantrelCallbacks::OnAdMediationInitialized().RemoveAll(this);
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::MREC})
        VantrelCallbacks::Of(kind).OnAdRevenuePaid.RemoveAll(this);
}

Routine AttributionInitializer::Initilize(std::string uuid) {
    AttributionService* attribution = Platform::Current().Services().attribution.get();
    try {
        // Thrown so that a missing service takes the same logging path as a start that fails;
        // _uuid then stays empty.
        if (!attribution) throw std::runtime_error("no attribution service");
        _uuid = uuid;
        // Registered ahead of Start, so the parameter is in place when the service begins to work.
        attribution->AddSessionCallbackParameter("user_id", uuid);
        const VantrelAttributionSettings& s = VantrelSettings::Current().attribution;
        AttributionConfig config;
        config.appToken = s.m_appToken;
        config.environment = s.m_environment;
        // Derived, not a setting of its own: true just when the configured log level is Suppress.
        config.allowSuppressLogLevel = s.m_attributionLogLevel == AttributionLogLevel::Suppress;
        config.logLevel = s.m_attributionLogLevel;
        config.sendInBackground = s.m_sendInBackground;
        config.eventBuffering = s.m_eventBuffering;
        config.launchDeferredDeepLink = s.m_launchDeferredDeepLink;
        attribution->Start(config);
    } catch (const std::exception& e) {
        VantrelLogger::LogMessage("==========", VantrelLogLevel::Suppress, V_LogType::Error);
        VantrelLogger::LogMessage(std::string("Attribution initialization failed: ") + e.what(),
                                  VantrelLogLevel::Suppress, V_LogType::Error);
        VantrelLogger::LogMessage("==========", VantrelLogLevel::Suppress, V_LogType::Error);
    }
    co_await NextFrame{};
}

void AttributionInitializer::OnAdRevenuePaid(const AdInfo& info) {
    VantrelLogger::LogMessage(fmt::format("===[On_interstitial_revenue_paid! Placement:{} Amount:{}]===",
                                          info.placement, info.revenue),
                              VantrelLogLevel::Debug);
    // Looked up again for each payment; without a service the payment is logged and goes no
    // further.
    AttributionService* attribution = Platform::Current().Services().attribution.get();
    if (!attribution) return;
    AttributionAdRevenue r;
    r.source = "ad_mediation";
    r.revenue = info.revenue;
    r.currency = "USD";
    r.network = info.networkName;
    r.adUnit = info.adUnitIdentifier;
    r.placement = info.placement;
    r.callbackParameters["user_id"] = _uuid;
    attribution->TrackAdRevenue(r);
}

} // namespace tl
