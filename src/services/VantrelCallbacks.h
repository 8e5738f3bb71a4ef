#pragma once
// The subscription points the rest of the game uses: the layer's initialized and remote-config
// notifications, the ad-mediation start-up, and one group of callbacks per ad kind. The
// launcher creates it on its own surviving object; the subscription points are static.

#include "platform/outside/AdMediationService.h"
#include "platform/scene/Component.h"
#include "services/AdTypes.h"

#include <functional>
#include <string>

namespace tl {

struct VantrelAdCallbacks {
    Signal<std::string, AdInfo> OnAdLoaded;
    Signal<std::string, AdError> OnAdLoadFailed;
    Signal<std::string, AdError, AdInfo> OnAdDisplayFailed;
    Signal<std::string, AdInfo> OnAdDisplayed;
    Signal<std::string, AdInfo> OnAdClicked;
    Signal<std::string, AdInfo> OnAdHidden;
    Signal<std::string, AdInfo> OnAdExpanded;
    Signal<std::string, AdInfo> OnAdCollapsed;
    Signal<std::string, AdInfo> OnAdRevenuePaid;
    Signal<std::string, AdReward, AdInfo, AdRewardType> OnAdReceivedReward;
};

class VantrelCallbacks : public Component {
public:
    static constexpr const char* OBJECT_NAME = "VantrelCallbacks";

    // Forwarded to the launcher's lists.
    static void OnVantrelInitialized(const void* owner, std::function<void()> handler);
    static void RemoveOnVantrelInitialized(const void* owner);
    static void OnRemoteConfigRecived(const void* owner,
                                      std::function<void(const std::string&, int)> handler);
    static void RemoveOnRemoteConfigRecived(const void* owner);

    static Signal<AdMediationConfiguration>& OnAdMediationInitialized();
    static VantrelAdCallbacks& Interstitial();
    static VantrelAdCallbacks& Rewarded();
    static VantrelAdCallbacks& Banner();
    static VantrelAdCallbacks& MREC();
    static VantrelAdCallbacks& Of(AdKind kind);

    // Drops every subscriber (a new process, as far as the layer knows).
    static void Reset();
};

} // namespace tl
