/*
 * Fills the debug console with commands for looking into the services layer at run time. The
 * identity and the counters each have two commands, one for the record held in memory and one that
 * reads the file again, so the two can be compared. The handlers capture nothing and fetch what
 * they need when typed, so registration needs only the console itself.
 */
#include "services/DebugCommands.h"

#include "platform/outside/AdMediationService.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "services/ConsentValue.h"
#include "services/ExternalData.h"
#include "services/VantrelIntegration.h"
#include "services/VantrelLogger.h"

#include <fmt/format.h>

namespace tl {

namespace {
void Print(const std::string& text, V_LogType type = V_LogType::Message) {
    VantrelLogger::LogMessage(text, VantrelLogLevel::Suppress, type);
}

// Shared by the loaded and the stored variant, so the text speaks of the file in both cases.
std::string UserInfoText(const AnonymusUserData& d) {
    return fmt::format(
        "==================\n User_id is saveFile: {}\n\nUser consent in file: {} \n==================",
        d.UUID(), ConsentValueName(d.ConsentStaus()));
}
} // namespace

void RegisterDebugCommands() {
    DebugConsole& console = Platform::Current().Console();
    console.AddCommand("Debug.Mediation", "opens the ad-mediation service's debugger", [] {
        if (AdMediationService* m = Platform::Current().Services().adMediation.get())
            m->ShowMediationDebugger();
    });
    // Goes through the loading accessor: if nothing is loaded yet, the command itself triggers the
    // load.
    console.AddCommand("Debug.UserInfo", "Log loaded user ID",
                       [] { Print(UserInfoText(ExternalData::AnonUserData())); });
    // Leaves the loaded record alone. A damaged file also ends in the "not found" line, after the
    // read has moved it aside.
    console.AddCommand("Debug.UserInfoFile", "Read file and log stored user id", [] {
        if (const auto stored = ExternalData::ReadAnonUserDataFromFile())
            Print(UserInfoText(*stored));
        else
            Print("File with UserId not found!", V_LogType::Error);
    });
    // Shows counts not yet saved: after one CountNewLevel without a save, this prints 5 where
    // Debug.StatsFile still prints 4.
    console.AddCommand("Debug.Stats", "Log stats from loaded class", [] {
        const AnonStatisticsData& s = ExternalData::StatsData();
        Print(fmt::format(
            "==================\nLevel count: {} \nInter count: {} \nReward count: {}\n==================",
            s.LevelCount(), s.InterCount(), s.RewardCount()));
    });
    console.AddCommand("Debug.StatsFile", "Log stats from file", [] {
        if (const auto s = ExternalData::ReadStatsDataFromFile())
            Print(fmt::format(
                "==================\nLevel count in file: {} \n\nInter count in file: {} \n\nReward count "
                "in file: {}\n==================",
                s->LevelCount(), s->InterCount(), s->RewardCount()));
        else
            Print("File with stats not found!", V_LogType::Error);
    });
    console.AddCommand("Debug.ShowInterstitial", "Show an interstitial ad",
                       [] { VantrelIntegration::ShowInterstitial(InterstitialTypes::game); });
    console.AddCommand("Debug.ShowRewarded", "Show a rewarded ad",
                       [] { VantrelIntegration::ShowRewarded(AdRewardType::other); });
}

} // namespace tl
