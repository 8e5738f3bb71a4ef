#pragma once
// Starts the ad-mediation service with the SDK key and the user id, waits for its configuration
// (which says whether consent rules apply) and prepares the ad kinds switched on in the
// settings: one interstitial and one rewarded ad are kept loaded, a failed load is retried after
// 2, 4, 8, 16, 32, 64, then 64 seconds of wall-clock time. The service's callbacks are relayed to
// the VantrelCallbacks groups.

#include "platform/outside/AdMediationService.h"
#include "services/IInitilizable.h"

#include <optional>
#include <vector>

namespace tl {

struct VantrelAdCallbacks;

class AdMediationInitializer : public IInitilizable {
public:
    static constexpr int MAX_RETRY_EXPONENT = 6;

    Routine Initilize(std::string uuid) override;
    // The configuration the service answered with; nothing while it has not (or without a key).
    const std::optional<AdMediationConfiguration>& Configuration() const { return _configuration; }
    // Runs the retries that have come due.
    void Update(double wallSeconds);

    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;

    // Seconds to wait after the n-th consecutive failure (n >= 1).
    static double RetryDelay(int attempt);

private:
    void OnStarted(const AdMediationConfiguration& config);
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    void LoadInterstitial();
    void LoadRewardedAd();
    void RetryLater(AdKind kind, int& attempts, const std::string& failedLine, const AdError& error);
    struct FullScreenLines;
    void WireFullScreen(AdKind kind, VantrelAdCallbacks& out, int& retryAttempt, const FullScreenLines& lines,
                        void (AdMediationInitializer::*load)());
    void WireView(AdKind kind, VantrelAdCallbacks& out);

    struct Retry {
        double due;
        AdKind kind;
    };
    std::optional<AdMediationConfiguration> _configuration;
    std::vector<Retry> _retries;
    bool _arrived = false;
    bool _subscribed = false;
};

} // namespace tl
