/*
 * Brings up remote configuration in one pass and keeps the two A/B values, held to fixed limits.
 * Initilize clears the previous result, then sets defaults, fetches and activates in that order; a
 * failure is logged and leaves the result empty.
 */
#include "services/RemoteConfigInitializer.h"

#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "platform/outside/RemoteConfigService.h"
#include "services/VantrelLogger.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tl {

namespace {

// Remote values are outside input copied into every analytics line: a string is cut to this many
// bytes (at a character boundary) and a number held within an int, each with a warning.
constexpr size_t MAX_REMOTE_STRING = 100;

std::string RemoteString(const RemoteConfigService& remote, const std::string& key) {
    std::string value = remote.GetString(key);
    if (value.size() <= MAX_REMOTE_STRING) return value;
    size_t cut = MAX_REMOTE_STRING;
    // value[cut] is the first byte to be dropped. If it continues a character, the cut moves back
    // to that character's start: with a two-byte character at bytes 99 and 100, cut goes from 100
    // to 99 and the whole character is left out.
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80)
        --cut; // not inside a UTF-8 sequence
    VantrelLogger::LogMessage(
        fmt::format("Remote value {} is {} bytes long; using its first {}", key, value.size(), cut),
        VantrelLogLevel::Suppress, V_LogType::Warning);
    value.resize(cut);
    return value;
}

int RemoteInt(const RemoteConfigService& remote, const std::string& key) {
    const int64_t value = remote.GetLong(key);
    // For example, 3000000000 is held at 2147483647, the largest 32-bit int, so the cast below
    // cannot change the number.
    const int64_t held =
        std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (held != value)
        VantrelLogger::LogMessage(
            fmt::format("Remote value {} ({}) is out of range; using {}", key, value, held),
            VantrelLogLevel::Suppress, V_LogType::Warning);
    return static_cast<int>(held);
}

} // namespace

Routine RemoteConfigInitializer::Initilize(std::string) {
    _result.reset();
    RemoteConfigService* remote = Platform::Current().Services().remoteConfig.get();
    std::string error;
    if (!remote)
        error = "no remote configuration service";
    else if (remote->SetDefaults({{"ab_test", 0}, {"ab_group", ""}}, &error) && remote->Fetch(0.0, &error) &&
             remote->Activate(&error))
        _result = RemoteConfigInitResult{RemoteString(*remote, "ab_group"), RemoteInt(*remote, "ab_test")};
    if (!_result)
        VantrelLogger::LogMessage("Remote config failed: " + error, VantrelLogLevel::Suppress,
                                  V_LogType::Error);
    // Reached on success and on failure alike, so the awaiting sequence continues either way.
    co_await NextFrame{};
}

} // namespace tl
