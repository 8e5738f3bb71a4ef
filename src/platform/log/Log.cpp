#include "platform/log/Log.h"

#include "platform/log/Utf8.h"

#include <cstdio>
#include <string>

namespace tl::Log {

namespace {
LogLevel g_level = LogLevel::Info;
// Indexed by LogLevel's value, so the order must match the enum.
const char* const LEVEL_NAMES[] = {"debug", "info", "warning", "error", "off"};
} // namespace

void SetLevel(LogLevel level) {
    g_level = level;
}
LogLevel Level() {
    return g_level;
}

void Write(LogLevel level, std::string_view message) {
    if (level < g_level) return;
    // Messages quote outside data (file names, damaged files): the log stays UTF-8 all the same.
    std::string repaired;
    if (!IsValidUtf8(message)) message = repaired = ValidUtf8(message);
    std::fprintf(stderr, "[%s] %.*s\n", LEVEL_NAMES[static_cast<int>(level)],
                 static_cast<int>(message.size()), message.data());
}

} // namespace tl::Log
