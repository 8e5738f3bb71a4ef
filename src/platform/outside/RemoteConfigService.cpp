#include "platform/outside/RemoteConfigService.h"

#include "platform/storage/SafeRead.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace tl {

bool FileRemoteConfig::SetDefaults(const nlohmann::json& defaults, std::string* error) {
    if (!defaults.is_object()) {
        if (error) *error = "remote defaults must be an object";
        return false;
    }
    _defaults = defaults;
    return true;
}

bool FileRemoteConfig::Fetch(double, std::string* error) {
    // Dropped before the file is looked at, so a missing or refused file leaves no values from an
    // earlier fetch behind.
    _fetched = nlohmann::json::object();
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec)) return true; // nothing published: the defaults hold
    // What the service published is outside input: a small regular file, parsed with the nesting
    // limit, or refused with the reason.
    const FileText text = ReadRegularFile(_file, SMALL_FILE_LIMIT);
    std::string reason = text.reason;
    std::optional<nlohmann::ordered_json> parsed;
    if (text.Ok()) parsed = ParseJsonText(text.text, reason);
    if (!parsed || !parsed->is_object()) {
        if (error)
            *error = _file.string() + ": expected a JSON object of remote values" +
                     (reason.empty() ? "" : " (" + reason + ")");
        return false;
    }
    _fetched = nlohmann::json(*parsed);
    return true;
}

bool FileRemoteConfig::Activate(std::string*) {
    // Starting again from the defaults returns a key that is gone from the latest fetch to its
    // default. Fetched values replace whole top-level entries; nested objects are not merged.
    _active = _defaults;
    for (auto it = _fetched.begin(); it != _fetched.end(); ++it)
        _active[it.key()] = it.value();
    return true;
}

std::string FileRemoteConfig::GetString(const std::string& key) const {
    auto it = _active.find(key);
    if (it == _active.end()) return "";
    // Other types come back as their JSON text: 5 reads as "5" and true as "true".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

int64_t FileRemoteConfig::GetLong(const std::string& key) const {
    // Numbers past the range are held at its ends rather than wrapped or left undefined: a
    // published 1e308 or 2^64 reads as the largest value there is.
    constexpr int64_t HIGHEST = std::numeric_limits<int64_t>::max();
    constexpr int64_t LOWEST = std::numeric_limits<int64_t>::min();
    auto it = _active.find(key);
    if (it == _active.end()) return 0;
    if (it->is_number_unsigned())
        return it->get<uint64_t>() > uint64_t(HIGHEST) ? HIGHEST : int64_t(it->get<uint64_t>());
    if (it->is_number_integer()) return it->get<int64_t>();
    if (it->is_number_float()) {
        const double d = it->get<double>();
        constexpr double TWO_TO_63 = 9223372036854775808.0;
        if (std::isnan(d)) return 0;
        if (d >= TWO_TO_63) return HIGHEST;
        if (d < -TWO_TO_63) return LOWEST;
        return static_cast<int64_t>(d);
    }
    if (it->is_string()) {
        // strtoll stops at the range's ends; text that is no number reads as 0.
        const std::string text = it->get<std::string>();
        return std::strtoll(text.c_str(), nullptr, 10);
    }
    return 0;
}

} // namespace tl
