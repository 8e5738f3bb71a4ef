#pragma once
// A leveled log to standard error. The level threshold is process-wide; tests raise it to keep
// their output quiet, the app lowers it with --verbose.

#include <fmt/format.h>

#include <string_view>

namespace tl {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };

namespace Log {

void SetLevel(LogLevel level);
LogLevel Level();
void Write(LogLevel level, std::string_view message);

template <class... Args> void Debug(fmt::format_string<Args...> f, Args&&... args) {
    if (Level() <= LogLevel::Debug) Write(LogLevel::Debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Info(fmt::format_string<Args...> f, Args&&... args) {
    if (Level() <= LogLevel::Info) Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Warning(fmt::format_string<Args...> f, Args&&... args) {
    if (Level() <= LogLevel::Warning) Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void Error(fmt::format_string<Args...> f, Args&&... args) {
    if (Level() <= LogLevel::Error) Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

} // namespace Log
} // namespace tl
