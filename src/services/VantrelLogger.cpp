/*
 * Filters each line by level, masks the registered secrets and sends the result to both the
 * program's log and the debug console. Level and secrets are shared by the whole program.
 */
#include "services/VantrelLogger.h"

#include "platform/log/Log.h"
#include "platform/outside/DebugConsole.h"

namespace tl {

namespace {
constexpr const char* MASK = "[hidden]";
VantrelLogLevel g_level = VantrelLogLevel::Debug;
std::vector<std::string>& Secrets() {
    static std::vector<std::string> secrets;
    return secrets;
}
} // namespace

void VantrelLogger::SetLevel(VantrelLogLevel level) {
    g_level = level;
}
VantrelLogLevel VantrelLogger::Level() {
    return g_level;
}

void VantrelLogger::AddSecret(const std::string& secret) {
    if (secret.empty()) return;
    // Keeps the list free of repeats, since every Use of the settings registers its values again.
    for (const std::string& s : Secrets())
        if (s == secret) return;
    Secrets().push_back(secret);
}

void VantrelLogger::ClearSecrets() {
    Secrets().clear();
}

std::string VantrelLogger::Masked(std::string_view message) {
    std::string out(message);
    for (const std::string& s : Secrets())
        for (size_t at = out.find(s); at != std::string::npos;
             at = out.find(s, at + std::char_traits<char>::length(MASK)))
            out.replace(at, s.size(), MASK);
    return out;
}

void VantrelLogger::LogMessage(std::string_view message, VantrelLogLevel priority, V_LogType logType) {
    // At level Debug (1) a Verbose line (2) is dropped here, before any masking work.
    if (static_cast<int>(priority) > static_cast<int>(g_level)) return;
    const std::string line = Masked(message);
    switch (logType) {
    case V_LogType::Message:
        Log::Info("{}", line);
        break;
    case V_LogType::Warning:
        Log::Warning("{}", line);
        break;
    case V_LogType::Error:
        Log::Error("{}", line);
        break;
    }
    DebugConsole::Current().Print(line);
}

} // namespace tl
