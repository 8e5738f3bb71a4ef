#pragma once
// The services layer's leveled logger. A line is printed when its priority is at most the
// configured level (Suppress lines always); it goes to the debug console and to the program's
// log (plain messages below Suppress at its debug level, so they show with --verbose). Deployment secrets
// registered here are masked in every line, so a key or token that found its way into a message still never
// reaches a log.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

enum class VantrelLogLevel { Suppress = 0, Debug = 1, Verbose = 2 };
enum class V_LogType { Message = 0, Warning = 1, Error = 2 };

class VantrelLogger {
public:
    static void LogMessage(std::string_view message, VantrelLogLevel priority = VantrelLogLevel::Debug,
                           V_LogType logType = V_LogType::Message);

    static void SetLevel(VantrelLogLevel level);
    static VantrelLogLevel Level();
    // A value that must never be printed; each whole occurrence (not part of a longer word) is
    // masked. Empty values are ignored. One shorter than MIN_SECRET_LENGTH could not be told apart
    // from ordinary words: it is refused with a warning naming `what`, and false returned.
    static constexpr size_t MIN_SECRET_LENGTH = 8;
    static bool AddSecret(const std::string& secret, std::string_view what = "a secret");
    static void ClearSecrets();
    // The message as it would be printed.
    static std::string Masked(std::string_view message);
};

} // namespace tl
