/*
 * Writes analytics events to a local file as JSON lines. LogEvent joins the event's own parameters
 * with the user properties held at that moment, so a later SetUserProperty affects only later
 * lines. The file is opened and closed for each event.
 */
#include "platform/outside/AnalyticsService.h"

#include "platform/log/Log.h"

#include <fstream>

namespace tl {

void FileAnalytics::SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        _userProperties[name] = *value;
    else
        _userProperties.erase(name);
}

nlohmann::ordered_json FileAnalytics::Line(const std::string& name,
                                           const std::vector<AnalyticsParameter>& parameters,
                                           const nlohmann::ordered_json& userProperties) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The visit stores each value as its held type, so an int64_t 3 is written as 3 and a double 3
    // as 3.0. A repeated name overwrites the earlier value but keeps its place.
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = name;
    line["parameters"] = std::move(params);
    line["user_properties"] = userProperties;
    return line;
}

void FileAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    if (!_collecting) return;
    std::ofstream out(_file, std::ios::app | std::ios::binary);
    if (!out) {
        Log::Warning("cannot append to the analytics file {}", _file.string());
        return;
    }
    // Parameters and user properties may carry outside text (remote values): broken UTF-8 is
    // written as U+FFFD rather than throwing.
    out << Line(name, parameters, _userProperties)
               .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
        << '\n';
}

} // namespace tl
