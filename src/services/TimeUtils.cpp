/*
 * Reads wall-clock time through one replaceable function; both integer getters truncate Now, so
 * 12.9 gives 12.
 */
#include "services/TimeUtils.h"

#include <chrono>

namespace tl {

namespace {
std::function<double()>& Source() {
    static std::function<double()> source;
    return source;
}
} // namespace

double TimeUtils::Now() {
    // An empty function tests false, and the system clock answers instead.
    if (Source()) return Source()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int TimeUtils::GetUnixTime() {
    return static_cast<int>(Now());
}
long long TimeUtils::GetUnixTimeInSeconds() {
    return static_cast<long long>(Now());
}
void TimeUtils::SetSource(std::function<double()> source) {
    Source() = std::move(source);
}

} // namespace tl
