#pragma once
// The services layer's side of the analytics events and the ads facade. Every raise operation
// builds its event with the values of the moment and puts it in a first-in-first-out queue; the
// queue goes to the analytics service only once the layer is initialized. It keeps the session,
// background and ad-interruption timers and the frame-rate measurement, counts the milestones,
// and offers the show and hide operations of the four ad kinds. One surviving component on the
// "VantrelMethods" object carries it; the operations are static.
//
// A user who declined consent is not reported at all: nothing of theirs is queued, no event or
// user property reaches the analytics service.

#include "core/LevelStages.h"
#include "platform/outside/AdMediationService.h"
#include "platform/scene/Component.h"
#include "services/AdTypes.h"
#include "services/AtomicSignal.h"
#include "services/FPS_MeasureTool.h"
#include "services/Timer.h"
#include "services/VantrelAnalicsEvent.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace tl {

class VantrelIntegration : public Component {
public:
    static constexpr const char* OBJECT_NAME = "VantrelMethods";
    static constexpr int timeUntilTimerReset = 300;

    // Levels
    static void RaiseLevelStartEvent(const std::string& level_id, bool measureFPS, const std::string& skin,
                                     const std::string& gameType);
    static void RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                        const std::string& reason, const std::string& enemy,
                                        const std::string& gameType);
    // Other events offered to games (this game raises none of them)
    static void RaiseTransactionEvent(const std::string& type, const std::string& detail,
                                      const std::string& content, int addedSoft_c, int totalSoft_c,
                                      int addedHard_c, int totalHard_c, const std::string& contentLevel);
    static void RaiseUpgradeEvent(const std::string& content_id, int level, ChangeCondition upgradeCondition);
    static void RaiseUnlockEvent(const std::string& content_id, ChangeCondition unlockCondition);
    static void RaiseTutoralEvent(const std::string& stepName, int stepNum);
    static void RaiseRateUsEvent(int rate);
    static void RaiseConsumableEvent(const std::string& consumableId);
    static void RaiseAdOfferEvent(AdRewardType rewardType);

    // User properties, set at once
    static void RaiseLevelIdUserProperety(const std::string& levelId);
    static void SetScreenUserProperty(const std::string& gameScreen);
    static void SetFirstTimeOpenUserProperty();

    static const std::string& GetAbGroup();
    static int GetAbTest();

    // Timers and the queue
    static void BeginSessionTimer();
    static int FinishSessionTimer();
    static void DispatchEventsInQuque();
    static void QueueEvent(VantrelAnalicsEvent event);
    static size_t QueuedEvents();
    static bool SdkInitializedFinished();

    static Timer& AdInterrupterTimer();
    static Timer& SessionTimer();
    static Timer& BackGroundTimer();
    static FPS_MeasureTool& GetFPS_MeasureTool();
    static AdRewardType CurrentAdRewardType();

    // Ads
    static bool IsInterstitialReady();
    static bool IsRewardedReady();
    static void ShowInterstitial(InterstitialTypes interstitialType);
    static void ShowInterstitial();
    static void ShowRewarded(AdRewardType rewardType);
    static void ShowBanner();
    static void HideBanner();
    static void ShowMREC();
    static void HideMREC();

    // The run's lists (the platform keeps them).
    static AtomicSignal<>& m_OnAdOpen();
    static AtomicSignal<>& m_OnAdClosed();

    // Background time (the component calls these on app pause and resume)
    static void OnApplicationPause(bool paused);

    // Forgets the queue, the timers and the flags (a new process, as far as the layer knows).
    static void Reset();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnAppPause(bool paused) override { OnApplicationPause(paused); }

private:
    static void SdkInitilizeComplete();
    static void OnRemoteConfig(const std::string& group, int test);
    static void DispatchOne(const VantrelAnalicsEvent& e);
    static void LateBannerShow();
    static void LateMREcShow();
    static void CountMilestone(int count, std::initializer_list<std::pair<int, const char*>> thresholds);
    static bool ConsentDeclined();
    void WireAdCallbacks();
    Routine Sampling();
};

} // namespace tl
