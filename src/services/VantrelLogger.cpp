/*
 * Drops messages above the current level, masks registered secrets in the rest, and sends the same
 * masked line to the program's log and the debug console. The level and the secret list share one
 * state object fetched from the current Platform on each call, so a change counts from the next
 * message on. A secret is masked only in lines logged after AddSecret has accepted it, so
 * registration has to come first.
 */
#include "services/VantrelLogger.h"

#include "platform/log/Log.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/Platform.h"

#include <cctype>

namespace tl {

namespace {
constexpr const char* MASK = "[hidden]";
// The run's logger: its level, and the secrets no line shows.
struct LoggerState {
    VantrelLogLevel level = VantrelLogLevel::Debug;
    std::vector<std::string> secrets;
};
LoggerState& State() {
    return Platform::Current().Slot<LoggerState>();
}
std::vector<std::string>& Secrets() {
    return State().secrets;
}
// Whether out[i] is a letter, digit or underscore (false outside the string).
bool IsWordChar(const std::string& text, size_t i) {
    // Masked passes at - 1 even when at is 0; the unsigned index then wraps to the largest size_t
    // and ends here, so a secret at the very start has no word character before it.
    if (i >= text.size()) return false;
    const unsigned char c = static_cast<unsigned char>(text[i]);
    return std::isalnum(c) || c == '_';
}
} // namespace

void VantrelLogger::SetLevel(VantrelLogLevel level) {
    State().level = level;
}
VantrelLogLevel VantrelLogger::Level() {
    return State().level;
}

bool VantrelLogger::AddSecret(const std::string& secret, std::string_view what) {
    if (secret.empty()) return true;
    if (secret.size() < MIN_SECRET_LENGTH) {
        Log::Warning("{} of {} characters is refused: secrets have at least {}", what, secret.size(),
                     MIN_SECRET_LENGTH);
        return false;
    }
    for (const std::string& s : Secrets())
        if (s == secret) return true;
    Secrets().push_back(secret);
    return true;
}

void VantrelLogger::ClearSecrets() {
    Secrets().clear();
}

std::string VantrelLogger::Masked(std::string_view message) {
    std::string out(message);
    for (const std::string& s : Secrets())
        for (size_t at = out.find(s); at != std::string::npos;) {
            if (IsWordChar(out, at - 1) || IsWordChar(out, at + s.size())) { // inside a longer word
                at = out.find(s, at + 1);
                continue;
            }
            out.replace(at, s.size(), MASK);
            // Resumes behind the mask, so a secret that occurs in the mask text itself cannot keep
            // the loop running forever.
            at = out.find(s, at + std::char_traits<char>::length(MASK));
        }
    return out;
}

void VantrelLogger::LogMessage(std::string_view message, VantrelLogLevel priority, V_LogType logType) {
    // At level Debug (1) a Verbose message (2) is dropped, while Suppress (0) passes at every
    // level.
    if (static_cast<int>(priority) > static_cast<int>(State().level)) return;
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
    Platform::Current().Console().Print(line);
}

} // namespace tl
