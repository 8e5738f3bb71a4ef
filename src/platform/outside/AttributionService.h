#pragma once
// The attribution service: a configuration with the app token, session callback parameters and
// ad-revenue reports. The local implementation only logs what it is asked; the app token never
// reaches a log line.

#include <functional>
#include <map>
#include <string>

namespace tl {

enum class AttributionEnvironment { Sandbox = 0, Production = 1 };
enum class AttributionLogLevel { Verbose = 0, Debug, Info, Warn, Error, Assert, Suppress };
const char* AttributionEnvironmentName(AttributionEnvironment e);

struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Sandbox;
    bool allowSuppressLogLevel = false;
    AttributionLogLevel logLevel = AttributionLogLevel::Info;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeepLink = true;
};

struct AttributionAdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
    std::map<std::string, std::string> callbackParameters;
};

class AttributionService {
public:
    virtual ~AttributionService() = default;
    virtual void AddSessionCallbackParameter(const std::string& key, const std::string& value) = 0;
    virtual void Start(const AttributionConfig& config) = 0;
    virtual void TrackAdRevenue(const AttributionAdRevenue& revenue) = 0;
};

class LoggingAttribution : public AttributionService {
public:
    using Log = std::function<void(const std::string&)>;
    explicit LoggingAttribution(Log log) : _log(std::move(log)) {}
    void AddSessionCallbackParameter(const std::string& key, const std::string& value) override;
    void Start(const AttributionConfig& config) override;
    void TrackAdRevenue(const AttributionAdRevenue& revenue) override;

private:
    Log _log;
};

} // namespace tl
