/*
 * Sets the two defaults, fetches and activates in one short-circuit chain, so the first step that
 * fails ends the start-up and its error text is logged.
 */
#include "services/RemoteConfigInitializer.h"

#include "platform/outside/OutsideServices.h"
#include "platform/outside/RemoteConfigService.h"
#include "services/VantrelLogger.h"

namespace tl {

Routine RemoteConfigInitializer::Initilize(std::string) {
    // Clearing first keeps an earlier run's values from passing for the result of a run that
    // fails.
    _result.reset();
    RemoteConfigService* remote = OutsideServices::Current().remoteConfig.get();
    std::string error;
    if (!remote)
        error = "no remote configuration service";
    else if (remote->SetDefaults({{"ab_test", 0}, {"ab_group", ""}}, &error) && remote->Fetch(0.0, &error) &&
             remote->Activate(&error))
        _result = RemoteConfigInitResult{remote->GetString("ab_group"), int(remote->GetLong("ab_test"))};
    if (!_result)
        VantrelLogger::LogMessage("Remote config failed: " + error, VantrelLogLevel::Suppress,
                                  V_LogType::Error);
    co_await NextFrame{};
}

} // namespace tl
