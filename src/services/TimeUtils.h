#pragma once
// Wall-clock time for the services layer: the timers, the ad retry delays and the local
// services run on it. Tests replace the source with a clock of their own.

#include <functional>

namespace tl {

class TimeUtils {
public:
    // Seconds since 1970-01-01 00:00 UTC, truncated to an int.
    static int GetUnixTime();
    static long long GetUnixTimeInSeconds();
    // The same clock with fractions of a second.
    static double Now();
    // Nothing restores the system clock.
    static void SetSource(std::function<double()> source);
};

} // namespace tl
