#include "services/TimeUtils.h"

#include "platform/outside/Platform.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace tl {

namespace {
struct SourceSlot {
    std::function<double()> source;
};
std::function<double()>& Source() {
    return Platform::Current().Slot<SourceSlot>().source;
}

// The clock is outside input too: a time past what the type holds (a clock set after 2038, for
// an int) stays at the type's limit instead of being undefined.
template <class T> T HeldIn(double seconds) {
    if (std::isnan(seconds)) return 0;
    if (seconds >= double(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (seconds <= double(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(seconds);
}
} // namespace

double TimeUtils::Now() {
    // An empty function tests false, and the system clock answers instead.
    if (Source()) return Source()();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int TimeUtils::GetUnixTime() {
    return HeldIn<int>(Now());
}
long long TimeUtils::GetUnixTimeInSeconds() {
    return HeldIn<long long>(Now());
}

void TimeUtils::SetSource(std::function<double()> source) {
    Source() = std::move(source);
}

} // namespace tl
