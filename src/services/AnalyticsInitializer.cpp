/*
 * Runs the analytics start-up as one coroutine that reports problems through the log and not to
 * its caller. The dependency check decides whether the user ids are handed over and collection is
 * switched on. Exceptions derived from std::exception end in the same kind of error line, so a
 * failed start does not stop the routine that awaits it.
 */
#include "services/AnalyticsInitializer.h"

#include "platform/outside/AnalyticsService.h"
#include "platform/outside/DeviceInfo.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "services/VantrelLogger.h"

#include <exception>

namespace tl {

Routine AnalyticsInitializer::Initilize(std::string uuid) {
    AnalyticsService* analytics = Platform::Current().Services().analytics.get();
    if (!analytics) {
        VantrelLogger::LogMessage("No analytics service to start", VantrelLogLevel::Suppress,
                                  V_LogType::Error);
        co_return;
    }
    try {
        const AnalyticsDependencyStatus status = analytics->CheckAndFixDependencies();
        if (status == AnalyticsDependencyStatus::Available) {
            // Both ids go in before collection is switched on, so it starts with the user already
            // known.
            analytics->SetUserId(uuid);
            analytics->SetCrashReportingUserId(uuid);
            analytics->SetCollectionEnabled(true);
            VantrelLogger::LogMessage("===[Analytics dependency check complete]===", VantrelLogLevel::Debug);
            analytics->SetLogLevel(AnalyticsLogLevel::Assert);
        } else {
            VantrelLogger::LogMessage(
                "===[Analytics dependency check failed: " + std::to_string(int(status)) + "]===",
                VantrelLogLevel::Suppress, V_LogType::Error);
        }
        analytics->SetUserProperty("idfv", Platform::Current().Device().deviceUniqueIdentifier);
        VantrelLogger::LogMessage("===[Analytics initialization complete]===", VantrelLogLevel::Debug);
    } catch (const std::exception& e) {
        VantrelLogger::LogMessage(std::string("Analytics initialization failed: ") + e.what(),
                                  VantrelLogLevel::Suppress, V_LogType::Error);
    }
    // Waits outside the try block because C++ allows no co_await inside a catch handler; success
    // and failure both pass here.
    co_await NextFrame{};
}

} // namespace tl
