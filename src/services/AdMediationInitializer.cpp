/*
 * Brings up ad mediation and keeps full-screen ads loaded. Initilize sets the key and user id,
 * starts the service and waits; the service's initialized event reaches OnStarted, which wires and
 * starts the ad kinds enabled in the settings, ends the wait and announces the configuration. From
 * then on service events are passed to the matching VantrelCallbacks group, and interstitial and
 * rewarded ads are loaded again after being closed or failing to display. A failed load is queued
 * with a growing delay, and Update has to be called regularly to run the queue.
 */
#include "services/AdMediationInitializer.h"

#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "services/TimeUtils.h"
#include "services/VantrelCallbacks.h"
#include "services/VantrelIntegration.h"
#include "services/VantrelLogger.h"
#include "services/VantrelSettings.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace tl {

namespace {
// Null when the platform provides no such service, so Initilize and the load methods check it. The
// wiring methods do not: they run from the service's own initialized event.
AdMediationService* Mediation() {
    return Platform::Current().Services().adMediation.get();
}
const VantrelAdMediationSettings& Settings() {
    return VantrelSettings::Current().adMediation;
}
void Log(const std::string& line, V_LogType type = V_LogType::Message) {
    VantrelLogger::LogMessage(line, VantrelLogLevel::Debug, type);
}
} // namespace

// Seconds, doubling with each attempt: 2 for the first, 4 for the second, 8 for the third, until
// the exponent reaches its cap.
double AdMediationInitializer::RetryDelay(int attempt) {
    return std::pow(2.0, std::min(MAX_RETRY_EXPONENT, attempt));
}

// uuid is taken by value because the coroutine can outlive the caller's string; its frame holds
// the copy.
Routine AdMediationInitializer::Initilize(std::string uuid) {
    Log("===[AdMediation initialization started]===");
    AdMediationService* mediation = Mediation();
    try {
        if (Settings().m_mediationSdkKey.empty()) {
            // The shipped settings leave the key empty (it is a deployment secret): no ads is the
            // normal state of such a build, not a failure.
            VantrelLogger::LogMessage(
                "===[Mediation SDK key is not set! AdMediation initialization stopped!]===",
                VantrelLogLevel::Suppress, V_LogType::Message);
            co_return;
        }
        if (!mediation) throw std::runtime_error("no ad-mediation service");
        // Another run must not add a second listener, or OnStarted would run twice for one event.
        if (!_subscribed) {
            _subscribed = true;
            mediation->initialized.Add(this, [this](const AdMediationConfiguration& c) { OnStarted(c); });
        }
        // The listener is already in place, and the key and user id go in before Initialize, so an
        // answer that comes during that call is not missed.
        mediation->SetSdkKey(Settings().m_mediationSdkKey);
        mediation->SetUserId(uuid);
        mediation->Initialize();
    } catch (const std::exception& e) {
        VantrelLogger::LogMessage(std::string("AdMediation initialization failed: ") + e.what(),
                                  VantrelLogLevel::Suppress, V_LogType::Error);
        co_return;
    }
    while (!_arrived)
        co_await NextFrame{};
}

void AdMediationInitializer::OnStarted(const AdMediationConfiguration& config) {
    _configuration = config;
    // An exception in one kind skips the kinds after it, but it is caught here so that the flag
    // below is still set and Initilize can finish.
    try {
        if (Settings().m_useInterstitialAd) InitializeInterstitialAds();
        if (Settings().m_useRewardedAd) InitializeRewardedAds();
        if (Settings().m_useBannerAd) InitializeBannerAds();
        if (Settings().m_useMRECAd) InitializeMRecAds();
    } catch (const std::exception& e) {
        VantrelLogger::LogMessage(std::string("Ad preparation failed: ") + e.what(),
                                  VantrelLogLevel::Suppress, V_LogType::Error);
    }
    _arrived = true;
    VantrelCallbacks::OnAdMediationInitialized().Raise(config);
}

// The log lines of one full-screen kind: each kind words its own.
struct AdMediationInitializer::FullScreenLines {
    const char* loaded;
    const char* loadFailed;    // before the error code
    const char* displayFailed; // before the error code
    const char* displayed;
    const char* clicked;
    const char* hidden;
};

// The callbacks both full-screen kinds share: a load resets the retries and a failed one retries
// later; a failed display and a closed ad load the next; everything is passed on to `out`.
void AdMediationInitializer::WireFullScreen(AdKind kind, VantrelAdCallbacks& out, int& retryAttempt,
                                            const FullScreenLines& lines,
                                            void (AdMediationInitializer::*load)()) {
    // The lambdas run long after this call. The line pointers are copied because lines is a
    // temporary of the caller, while out and the retry counter are held by reference and must
    // outlive the subscriptions.
    auto& c = Mediation()->Callbacks(kind);
    c.loaded.Add(this,
                 [&out, &retryAttempt, text = lines.loaded](const std::string& unit, const AdInfo& info) {
                     Log(text);
                     // A success ends the run of failures, so the next failure starts over from
                     // the shortest delay.
                     retryAttempt = 0;
                     out.OnAdLoaded.Raise(unit, info);
                 });
    c.loadFailed.Add(this, [this, kind, &out, &retryAttempt, text = lines.loadFailed](const std::string& unit,
                                                                                      const AdError& error) {
        RetryLater(kind, retryAttempt, text, error);
        out.OnAdLoadFailed.Raise(unit, error);
    });
    c.displayFailed.Add(this, [this, load, &out, text = lines.displayFailed](
                                  const std::string& unit, const AdError& error, const AdInfo& info) {
        // Reloads at once, without the delay: it was the display that failed, not the load.
        Log(text + std::to_string(error.code), V_LogType::Warning);
        (this->*load)();
        out.OnAdDisplayFailed.Raise(unit, error, info);
    });
    c.displayed.Add(this, [&out, text = lines.displayed](const std::string& unit, const AdInfo& info) {
        Log(text);
        out.OnAdDisplayed.Raise(unit, info);
    });
    c.clicked.Add(this, [&out, text = lines.clicked](const std::string& unit, const AdInfo& info) {
        Log(text);
        out.OnAdClicked.Raise(unit, info);
    });
    c.hidden.Add(this, [this, load, &out, text = lines.hidden](const std::string& unit, const AdInfo& info) {
        // The next ad is requested before listeners hear of the closing, so loading starts without
        // waiting for their work.
        Log(text);
        (this->*load)();
        out.OnAdHidden.Raise(unit, info);
    });
    c.revenuePaid.Add(
        this, [&out](const std::string& unit, const AdInfo& info) { out.OnAdRevenuePaid.Raise(unit, info); });
}

void AdMediationInitializer::InitializeInterstitialAds() {
    if (Settings().InterstitialUnit().empty()) {
        Log("===[Interstitial Ad Unit is EMPTY! Interstitial Initialization Skipped!]===",
            V_LogType::Warning);
        return;
    }
    WireFullScreen(AdKind::Interstitial, VantrelCallbacks::Interstitial(), interstitialRetryAttempt,
                   {"Interstitial loaded", "Interstitial failed to load with error code: ",
                    "Interstitial failed to display with error code: ", "Interstitial ad was displayed",
                    "Interstitial ad was clicked", "Interstitial dismissed"},
                   &AdMediationInitializer::LoadInterstitial);
    LoadInterstitial();
}

void AdMediationInitializer::InitializeRewardedAds() {
    if (Settings().RewardedUnit().empty()) {
        Log("===[Rewarded Ad Unit is EMPTY! Reward Initialization Skipped!]===", V_LogType::Warning);
        return;
    }
    VantrelAdCallbacks& out = VantrelCallbacks::Rewarded();
    WireFullScreen(AdKind::Rewarded, out, rewardedRetryAttempt,
                   {"Rewarded ad loaded", "Rewarded ad failed to load with error code: ",
                    "Rewarded ad failed to display with error code: ", "Rewarded ad displayed",
                    "Rewarded ad clicked", "Rewarded ad was closed. Load next reward ad"},
                   &AdMediationInitializer::LoadRewardedAd);
    // This event is wired for rewarded ads only, so it stays outside the shared wiring. Capturing
    // out by reference still works after the return: it refers to the callbacks object, not to the
    // local name.
    Mediation()
        ->Callbacks(AdKind::Rewarded)
        .rewardReceived.Add(
            this, [&out](const std::string& unit, const AdReward& reward, const AdInfo& info) {
                Log("Rewarded ad received reward");
                // The reward type is read when the reward arrives, not when the listener is added,
                // so it is the one current at that moment.
                out.OnAdReceivedReward.Raise(unit, reward, info, VantrelIntegration::CurrentAdRewardType());
            });
    LoadRewardedAd();
}

// A banner or an MREC: everything it reports is passed on to `out` as it is.
void AdMediationInitializer::WireView(AdKind kind, VantrelAdCallbacks& out) {
    // No retry and no reload here, unlike the full-screen kinds: a failed load is only reported.
    auto& c = Mediation()->Callbacks(kind);
    c.clicked.Add(this, [&out](const std::string& u, const AdInfo& i) { out.OnAdClicked.Raise(u, i); });
    c.collapsed.Add(this, [&out](const std::string& u, const AdInfo& i) { out.OnAdCollapsed.Raise(u, i); });
    c.expanded.Add(this, [&out](const std::string& u, const AdInfo& i) { out.OnAdExpanded.Raise(u, i); });
    c.loaded.Add(this, [&out](const std::string& u, const AdInfo& i) { out.OnAdLoaded.Raise(u, i); });
    c.loadFailed.Add(this,
                     [&out](const std::string& u, const AdError& e) { out.OnAdLoadFailed.Raise(u, e); });
    c.revenuePaid.Add(this,
                      [&out](const std::string& u, const AdInfo& i) { out.OnAdRevenuePaid.Raise(u, i); });
}

void AdMediationInitializer::InitializeBannerAds() {
    const std::string& unit = Settings().BannerUnit();
    if (unit.empty()) {
        Log("===[BANNER Ad Unit is EMPTY! BANNER Initialization Skipped!]===", V_LogType::Warning);
        return;
    }
    // Wired before Create, so that events raised while the view is being created reach the
    // callbacks.
    WireView(AdKind::Banner, VantrelCallbacks::Banner());
    Mediation()->Create(AdKind::Banner, unit, Settings().m_bannerPosition);
    Mediation()->SetExtraParameter(AdKind::Banner, unit, "adaptive_banner",
                                   Settings().m_useAdaptiveBanner ? "true" : "false");
    Mediation()->SetBackgroundColor(AdKind::Banner, unit, Settings().m_bannerBackgroundColor);
}

void AdMediationInitializer::InitializeMRecAds() {
    const std::string& unit = Settings().MrecUnit();
    if (unit.empty()) {
        Log("===[MREC Ad Unit is EMPTY! MREC Initialization Skipped!]===", V_LogType::Warning);
        return;
    }
    WireView(AdKind::MREC, VantrelCallbacks::MREC());
    Mediation()->Create(AdKind::MREC, unit, Settings().m_mrecPosition);
}

void AdMediationInitializer::LoadInterstitial() {
    if (AdMediationService* m = Mediation()) m->Load(AdKind::Interstitial, Settings().InterstitialUnit());
}

void AdMediationInitializer::LoadRewardedAd() {
    if (AdMediationService* m = Mediation()) m->Load(AdKind::Rewarded, Settings().RewardedUnit());
}

void AdMediationInitializer::RetryLater(AdKind kind, int& attempts, const std::string& failedLine,
                                        const AdError& error) {
    // Counted before the delay is computed, so the first failure uses exponent 1 and not 0.
    attempts += 1;
    const double delay = RetryDelay(attempts);
    Log(failedLine + std::to_string(error.code), V_LogType::Warning);
    Log(fmt::format("Await for {} miliseconds", static_cast<long long>(delay * 1000.0)));
    // An absolute time on the TimeUtils::Now clock; Update must be given seconds of the same
    // clock.
    _retries.push_back({TimeUtils::Now() + delay, kind});
}

void AdMediationInitializer::Update(double wallSeconds) {
    // Due entries are moved out before any load starts: a load that fails at once would call
    // RetryLater and push into _retries while it is being walked. An entry due at 108 stays at
    // 107.9 and goes at 108.
    std::vector<Retry> due;
    std::erase_if(_retries, [&](const Retry& r) {
        if (r.due > wallSeconds) return false;
        due.push_back(r);
        return true;
    });
    // Only the two full-screen kinds are queued, so whatever is not interstitial is rewarded.
    for (const Retry& r : due)
        r.kind == AdKind::Interstitial ? LoadInterstitial() : LoadRewardedAd();
}

} // namespace tl
