#pragma once
// What every fuzz target starts with: the input as JSON text, parsed the way the game parses
// its files, with the log kept quiet.

#include "platform/log/Log.h"
#include "platform/storage/SafeRead.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tl::fuzz {

inline std::optional<nlohmann::ordered_json> ParseInput(const uint8_t* data, size_t size,
                                                        bool comments = false) {
    static const bool quiet = (Log::SetLevel(LogLevel::Off), true);
    (void)quiet;
    std::string error;
    return ParseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), error, comments);
}

// Stops the run as a crash when a property that must hold does not.
inline void Check(bool holds) {
    if (!holds) __builtin_trap();
}

} // namespace tl::fuzz
