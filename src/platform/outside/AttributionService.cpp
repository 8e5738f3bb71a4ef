/*
 * Turns each request into one line of text and passes it to the log callback given at
 * construction, which must be callable, since an empty std::function throws when called.
 */
#include "platform/outside/AttributionService.h"

#include <fmt/format.h>

namespace tl {

// Any value other than Production reads as sandbox.
const char* AttributionEnvironmentName(AttributionEnvironment e) {
    return e == AttributionEnvironment::Production ? "production" : "sandbox";
}

void LoggingAttribution::AddSessionCallbackParameter(const std::string& key, const std::string& value) {
    _log(fmt::format("attribution: session callback parameter {} = {}", key, value));
}

void LoggingAttribution::Start(const AttributionConfig& config) {
    // The token is a deployment secret: only whether one is set is worth a line.
    _log(fmt::format(
        "attribution: started in {} ({}), log level {}, send in background {}, event buffering {}, "
        "deferred deep link {}",
        AttributionEnvironmentName(config.environment),
        config.appToken.empty() ? "no app token" : "app token set", int(config.logLevel),
        config.sendInBackground, config.eventBuffering, config.launchDeferredDeepLink));
}

void LoggingAttribution::TrackAdRevenue(const AttributionAdRevenue& r) {
    // Each pair brings its own leading space, so the list joins straight onto the placement: a=1
    // and b=2 give " a=1 b=2", and no pairs add nothing.
    std::string params;
    for (const auto& [k, v] : r.callbackParameters)
        params += fmt::format(" {}={}", k, v);
    _log(fmt::format("attribution: ad revenue {} {} from {} via {}, unit {}, placement {}{}", r.revenue,
                     r.currency, r.source, r.network, r.adUnit, r.placement, params));
}

} // namespace tl
