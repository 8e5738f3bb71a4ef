#pragma once
// The analytics service with crash reporting: events with named, typed parameters and user
// properties. The local implementation appends each event as one JSON line to a file.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tl {

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, int64_t, double> value;
};

enum class AnalyticsDependencyStatus { Available = 0, UnavailableOther = 1 };
enum class AnalyticsLogLevel { Verbose = 0, Debug, Info, Warning, Error, Assert };

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // Start-up
    virtual AnalyticsDependencyStatus CheckAndFixDependencies() = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetCrashReportingUserId(const std::string& id) = 0;
    virtual void SetCollectionEnabled(bool enabled) = 0;
    virtual void SetLogLevel(AnalyticsLogLevel level) = 0;

    // Reporting: a property without a value is cleared.
    virtual void SetUserProperty(const std::string& name, const std::optional<std::string>& value) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

// Appends {"event", "parameters" (in order, typed), "user_properties"} lines to a file, once
// collection is enabled; nothing is written before that.
class FileAnalytics : public AnalyticsService {
public:
    explicit FileAnalytics(std::filesystem::path file) : _file(std::move(file)) {}

    AnalyticsDependencyStatus CheckAndFixDependencies() override {
        return AnalyticsDependencyStatus::Available;
    }
    void SetUserId(const std::string& id) override { _userId = id; }
    void SetCrashReportingUserId(const std::string&) override {}
    void SetCollectionEnabled(bool enabled) override { _collecting = enabled; }
    void SetLogLevel(AnalyticsLogLevel) override {}
    void SetUserProperty(const std::string& name, const std::optional<std::string>& value) override;
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // One line as it is written.
    static nlohmann::ordered_json Line(const std::string& name,
                                       const std::vector<AnalyticsParameter>& parameters,
                                       const nlohmann::ordered_json& userProperties);

private:
    std::filesystem::path _file;
    std::string _userId;
    bool _collecting = false;
    nlohmann::ordered_json _userProperties = nlohmann::ordered_json::object();
};

} // namespace tl
