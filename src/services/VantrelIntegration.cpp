/*
 * Queues the game's analytics events until the services layer has started, and shows ads while
 * timing how long they interrupt play. The Raise methods build an event for QueueEvent, which
 * drops it if consent is declined; otherwise DispatchEventsInQuque passes it to DispatchOne, which
 * runs the event's actions around the log call. Ad signals drive the interruption timer, whose
 * total goes into the level events beside the session time. State sits in a slot of the current
 * Platform and is shared by the static methods; the component supplies the subscriptions and runs
 * the sampling routine.
 */
#include "services/VantrelIntegration.h"

#include "platform/outside/AnalyticsService.h"
#include "platform/outside/DeviceInfo.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "services/ConsentValue.h"
#include "services/ExternalData.h"
#include "services/TimeUtils.h"
#include "services/VantrelCallbacks.h"
#include "services/VantrelLauncher.h"
#include "services/VantrelLogger.h"
#include "services/VantrelSettings.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace tl {

namespace {
constexpr const char* NO_PLACEMENT = "";
// Tags of the one-shot subscriptions of a delayed banner and MREC.
const char LATE_BANNER = 0;
// Used by address, not by value: both tags hold 0, but separate objects have different addresses,
// so removing the banner's subscription leaves this one in place.
const char LATE_MREC = 0;

// Reached through S(). The timers and the measuring tool start null and are made by their getters,
// so use those instead of the pointers.
struct State {
    Ref<VantrelIntegration> instance;
    bool sdkInitializedFinished = false;
    AdRewardType currentRewardType = AdRewardType::other;
    std::deque<std::optional<VantrelAnalicsEvent>> queue;
    std::unique_ptr<FPS_MeasureTool> measureTool;
    std::unique_ptr<Timer> adInterruptionTimer;
    std::unique_ptr<Timer> sessionTimer;
    std::unique_ptr<Timer> backGroundTimer;
    RoutineId sampling;
};
State& S() {
    return Platform::Current().Slot<State>();
}

struct AdSignals {
    AtomicSignal<> opened;
    AtomicSignal<> closed;
};

AnalyticsService* Analytics() {
    return Platform::Current().Services().analytics.get();
}
AdMediationService* Mediation() {
    return Platform::Current().Services().adMediation.get();
}
const VantrelAdMediationSettings& AdSettings() {
    return VantrelSettings::Current().adMediation;
}

void Log(const std::string& line, VantrelLogLevel level = VantrelLogLevel::Debug,
         V_LogType type = V_LogType::Message) {
    VantrelLogger::LogMessage(line, level, type);
}

// Goes straight to the analytics service, not through the queue, so consent has to be checked
// before the call. Without a service the value is dropped.
void SetUserProperty(const std::string& name, const std::optional<std::string>& value) {
    if (AnalyticsService* a = Analytics()) a->SetUserProperty(name, value);
}

// Packs a user-property change into an event, to run when that event is dispatched. The property
// name is captured by copy because the event may wait in the queue long after the caller has
// returned.
VantrelEvent_String UserPropertyAction(const std::string& property, const std::string& value,
                                       DispatchOrder order) {
    VantrelEvent_String action;
    action.m_relativeParameterValue = value;
    action.m_dispatchOrder = order;
    action.m_delegates.push_back([property](const std::string& v) { SetUserProperty(property, v); });
    return action;
}

// Leaves an optional field out of the event instead of sending empty text.
void AddIfNotEmpty(std::vector<VantrelEventParameter>& params, const char* name, const std::string& value) {
    if (!value.empty()) params.emplace_back(name, value);
}
} // namespace

// Events

std::optional<AnalyticsParameter> VantrelEventParameter::ConvertToAnalyticsParameter() const {
    // A parameter of kind none converts to nothing, and DispatchOne then leaves it out of the
    // logged event.
    switch (valueType) {
    case ValueType::str:
        return AnalyticsParameter{m_paramName, m_stringValue};
    case ValueType::lng:
        return AnalyticsParameter{m_paramName, m_longValue};
    case ValueType::doubl:
        return AnalyticsParameter{m_paramName, m_doubleValue};
    case ValueType::none:
        break;
    }
    return std::nullopt;
}

std::string VantrelEventParameter::ValueText() const {
    switch (valueType) {
    case ValueType::str:
        return m_stringValue;
    case ValueType::lng:
        return std::to_string(m_longValue);
    case ValueType::doubl:
        return fmt::format("{}", m_doubleValue);
    case ValueType::none:
        break;
    }
    return "";
}

// Within one dispatch order, string actions run first, then double, then long, each list in the
// order it was filled.
void VantrelAnalicsEvent::RunActions(DispatchOrder order) const {
    for (const auto& a : OnDispatchEventString)
        if (a.m_dispatchOrder == order) a.InvokeAction();
    for (const auto& a : OnDispatchEventDouble)
        if (a.m_dispatchOrder == order) a.InvokeAction();
    for (const auto& a : OnDispatchEventLong)
        if (a.m_dispatchOrder == order) a.InvokeAction();
}

// The component

AtomicSignal<>& VantrelIntegration::m_OnAdOpen() {
    return Platform::Current().Slot<AdSignals>().opened;
}
AtomicSignal<>& VantrelIntegration::m_OnAdClosed() {
    return Platform::Current().Slot<AdSignals>().closed;
}

void VantrelIntegration::OnCreate() {
    S().instance = this;
    Object().SetKeepAlive(true);
    // The component pointer is the owner tag of the subscriptions made here and in
    // WireAdCallbacks; OnDestroy removes them by that tag, so a new subscription needs a matching
    // removal there.
    VantrelLauncher::m_OnVantrelInitialized().Add(this, [] { SdkInitilizeComplete(); });
    VantrelLauncher::m_OnRemoteConfigRecived().Add(this,
                                                   [](const std::string& g, int t) { OnRemoteConfig(g, t); });
    // Playing on open and pausing on close adds up several ads: 15 seconds and then 30 seconds
    // give a CurrentDuration of 45, until the timer is finished or reset.
    m_OnAdOpen().Add(this, [] { AdInterrupterTimer().PlayTimer(); });
    m_OnAdClosed().Add(this, [] { AdInterrupterTimer().PauseTimer(); });
    WireAdCallbacks();
}

void VantrelIntegration::OnDestroy() {
    VantrelLauncher::m_OnVantrelInitialized().RemoveAll(this);
    VantrelLauncher::m_OnRemoteConfigRecived().RemoveAll(this);
    m_OnAdOpen().RemoveAll(this);
    m_OnAdClosed().RemoveAll(this);
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::Banner, AdKind::MREC}) {
        VantrelAdCallbacks& c = VantrelCallbacks::Of(kind);
        c.OnAdHidden.RemoveAll(this);
        c.OnAdDisplayFailed.RemoveAll(this);
        c.OnAdReceivedReward.RemoveAll(this);
        c.OnAdRevenuePaid.RemoveAll(this);
    }
}

// The methods that show interstitial and rewarded ads raise the open signal beforehand, so both
// ways out, hidden and failed to display, must raise the closed one; otherwise the interruption
// timer would keep running. Banner and MREC do not raise the open signal and are wired for revenue
// alone.
void VantrelIntegration::WireAdCallbacks() {
    VantrelAdCallbacks& inter = VantrelCallbacks::Interstitial();
    inter.OnAdHidden.Add(this, [](const std::string&, const AdInfo&) {
        CountMilestone(ExternalData::StatsData().CountNewInter(),
                       {{10, "opt_int_10"}, {20, "opt_int_20"}, {40, "opt_int_40"}});
        m_OnAdClosed().Raise();
    });
    inter.OnAdDisplayFailed.Add(
        this, [](const std::string&, const AdError&, const AdInfo&) { m_OnAdClosed().Raise(); });
    VantrelAdCallbacks& rewarded = VantrelCallbacks::Rewarded();
    rewarded.OnAdHidden.Add(this, [](const std::string&, const AdInfo&) {
        CountMilestone(ExternalData::StatsData().CountNewReward(),
                       {{2, "opt_rew_2"}, {5, "opt_rew_5"}, {10, "opt_rew_10"}});
        m_OnAdClosed().Raise();
    });
    // The reward has its own callback, apart from hiding: "ad_watched" follows the reward, while
    // the rewarded-ad counter above follows the closing of the ad.
    rewarded.OnAdReceivedReward.Add(
        this, [](const std::string&, const AdReward&, const AdInfo& info, AdRewardType type) {
            QueueEvent(VantrelAnalicsEvent(
                "ad_watched", {{"ad_network", info.networkName}, {"reward_type", AdRewardTypeName(type)}}));
        });
    rewarded.OnAdDisplayFailed.Add(
        this, [](const std::string&, const AdError&, const AdInfo&) { m_OnAdClosed().Raise(); });
    for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded, AdKind::MREC})
        VantrelCallbacks::Of(kind).OnAdRevenuePaid.Add(this, [](const std::string&, const AdInfo& info) {
            QueueEvent(VantrelAnalicsEvent("ad_revenue", {{"value", info.revenue},
                                                          {"ad_source", info.networkName},
                                                          {"ad_format", info.format},
                                                          {"currency", "USD"}}));
        });
}

void VantrelIntegration::Reset() {
    // The subscriptions live in lists outside this state, so they are removed while the instance
    // is still known; after the assignment below it could no longer be found here.
    if (VantrelIntegration* i = S().instance.Get()) i->OnDestroy();
    S() = State{};
}

// Consent

bool VantrelIntegration::ConsentDeclined() {
    // Tests for an explicit refusal. While the player has not answered, events are queued and sent
    // just as after an acceptance.
    return ExternalData::AnonUserData().ConsentStaus() == static_cast<int>(ConsentValue::declined);
}

// Queue

void VantrelIntegration::QueueEvent(VantrelAnalicsEvent event) {
    if (ConsentDeclined()) {
        Log("===[Consent declined: event " + event.m_eventName + " not reported]===");
        return;
    }
    // Dispatch is tried at once: before start-up has finished the event stays in the queue,
    // afterwards it is sent within this call.
    S().queue.emplace_back(std::move(event));
    DispatchEventsInQuque();
}

size_t VantrelIntegration::QueuedEvents() {
    return S().queue.size();
}
bool VantrelIntegration::SdkInitializedFinished() {
    return S().sdkInitializedFinished;
}

void VantrelIntegration::DispatchEventsInQuque() {
    Log("===[In queue: " + std::to_string(S().queue.size()) + " events]===");
    if (!S().sdkInitializedFinished) {
        Log("===[Analytics is not initialized yet: dispatch delayed]===", VantrelLogLevel::Debug,
            V_LogType::Warning);
        return;
    }
    // Checked again because the answer may have changed since the events were queued.
    if (ConsentDeclined()) {
        S().queue.clear();
        return;
    }
    while (!S().queue.empty()) {
        // Moved out and popped before it is dispatched, so if one of its actions queues another
        // event, the nested dispatch does not find this one again.
        std::optional<VantrelAnalicsEvent> e = std::move(S().queue.front());
        S().queue.pop_front();
        if (!e) {
            Log("======[EVENT IS NULL! SKIPPING TO NEXT!]======", VantrelLogLevel::Debug, V_LogType::Warning);
            continue;
        }
        Log("======[DISPATCHING EVENT: " + e->m_eventName + "]======");
        DispatchOne(*e);
    }
}

// BeforeLog actions run ahead of the log call, so a user property they set is already in place
// when the event is logged; AfterLog actions affect what comes later. Both run even without an
// analytics service.
void VantrelIntegration::DispatchOne(const VantrelAnalicsEvent& e) {
    e.RunActions(DispatchOrder::BeforeLog);
    AnalyticsService* analytics = Analytics();
    std::vector<AnalyticsParameter> converted;
    if (e.m_eventParameters) {
        for (size_t i = 0; i < e.m_eventParameters->size(); ++i) {
            const VantrelEventParameter& p = (*e.m_eventParameters)[i];
            Log(fmt::format(
                    "===[Parameter with id: {} IS exist. Parameter name is: {}. Parameter value is: {}]===",
                    i, p.m_paramName, p.ValueText()),
                VantrelLogLevel::Verbose);
            if (auto a = p.ConvertToAnalyticsParameter()) converted.push_back(std::move(*a));
        }
        Log("===[Event " + e.m_eventName + " logged]===");
    }
    // An event without a parameter list is logged too, with an empty one.
    if (analytics) analytics->LogEvent(e.m_eventName, converted);
    e.RunActions(DispatchOrder::AfterLog);
}

// Initialization

void VantrelIntegration::SdkInitilizeComplete() {
    // Unsubscribes first, so a repeated notification does not send the first-launch event or
    // restart the timers again.
    VantrelLauncher::m_OnVantrelInitialized().RemoveAll(S().instance.Get());
    // Must be set before the dispatch at the end, which would otherwise return early and leave the
    // queue waiting.
    S().sdkInitializedFinished = true;
    if (ConsentDeclined()) {
        // Nothing of a user who said no goes out, not even what was queued before the answer.
        S().queue.clear();
        Log("===[Consent declined: analytics events are not reported]===");
    } else {
        if (ExternalData::IsFirstLaunch()) {
            Engine::Current()->Preferences().SetInt("InitSended", 1);
            const DeviceInfo& d = Platform::Current().Device();
            const std::vector<AnalyticsParameter> params{
                {"GPU", d.graphicsDeviceName},
                {"CPU", d.processorType},
                {"RAM", int64_t(d.systemMemoryMegabytes)},
                {"screen_res_x", int64_t(d.screenWidth)},
                {"screen_res_y", int64_t(d.screenHeight)},
                {"vantrel_sdk_ver", std::string(VantrelGeneralSettings::m_sdkVersion)},
                {"attribution_environment",
                 std::string(VantrelSettings::Current().attribution.m_environment ==
                                     AttributionEnvironment::Production
                                 ? "Production"
                                 : "Sandbox")},
                {"user_id", ExternalData::AnonUserData().UUID()}};
            // Logged directly rather than queued, so Init goes out ahead of the events that were
            // waiting for start-up.
            if (AnalyticsService* a = Analytics()) a->LogEvent("Init", params);
            SetFirstTimeOpenUserProperty();
            Log("===[Event Init logged]===");
        }
        SetScreenUserProperty("menu");
    }
    // Done whatever the consent answer, so session time counts from the end of start-up. Events
    // already queued keep the times they were built with.
    BackGroundTimer().ResetTimer();
    AdInterrupterTimer().ResetTimer();
    BeginSessionTimer();
    DispatchEventsInQuque();
}

void VantrelIntegration::OnRemoteConfig(const std::string& group, int test) {
    if (ConsentDeclined()) return;
    // An empty group and a test number of 0 are the defaults RemoteConfigInitializer sets, so they
    // are passed on as no value; a test number of 3 becomes the text "3".
    SetUserProperty("ab_group", group.empty() ? std::nullopt : std::optional<std::string>(group));
    SetUserProperty("ab_test", test == 0 ? std::nullopt : std::optional<std::string>(std::to_string(test)));
}

// User properties

void VantrelIntegration::RaiseLevelIdUserProperety(const std::string& levelId) {
    if (!ConsentDeclined()) SetUserProperty("level_id", levelId);
}
void VantrelIntegration::SetScreenUserProperty(const std::string& gameScreen) {
    if (!ConsentDeclined()) SetUserProperty("screen", gameScreen);
}
void VantrelIntegration::SetFirstTimeOpenUserProperty() {
    if (!ConsentDeclined())
        SetUserProperty("custom_first_open_time", std::to_string(TimeUtils::GetUnixTimeInSeconds()));
}

const std::string& VantrelIntegration::GetAbGroup() {
    return VantrelLauncher::AbGroup();
}
int VantrelIntegration::GetAbTest() {
    return VantrelLauncher::AbTest();
}

// Timers

Timer& VantrelIntegration::AdInterrupterTimer() {
    // Made on first use, so it is available before the component exists. The true merely resets
    // the new timer; it does not count until PlayTimer.
    if (!S().adInterruptionTimer)
        S().adInterruptionTimer = std::make_unique<Timer>(true, "AdInterupter_Timer");
    return *S().adInterruptionTimer;
}
Timer& VantrelIntegration::SessionTimer() {
    if (!S().sessionTimer) S().sessionTimer = std::make_unique<Timer>(true, "Session_Timer");
    return *S().sessionTimer;
}
Timer& VantrelIntegration::BackGroundTimer() {
    if (!S().backGroundTimer) S().backGroundTimer = std::make_unique<Timer>(true, "");
    return *S().backGroundTimer;
}
FPS_MeasureTool& VantrelIntegration::GetFPS_MeasureTool() {
    if (!S().measureTool) S().measureTool = std::make_unique<FPS_MeasureTool>();
    return *S().measureTool;
}
AdRewardType VantrelIntegration::CurrentAdRewardType() {
    return S().currentRewardType;
}

void VantrelIntegration::BeginSessionTimer() {
    SessionTimer().ResetTimer();
    SessionTimer().PlayTimer();
}
int VantrelIntegration::FinishSessionTimer() {
    return SessionTimer().FinishTimerGetTime();
}

void VantrelIntegration::OnApplicationPause(bool paused) {
    // Keeps time spent in the background out of the session time. After a short stay the session
    // goes on from where it was paused; from timeUntilTimerReset seconds on, a new session begins.
    Timer& background = BackGroundTimer();
    if (paused) {
        // A repeated pause is ignored; playing the timer again would move its begin mark and lose
        // the background time so far.
        if (background.IsTimerCounting()) return;
        background.PlayTimer();
        if (SessionTimer().IsTimerCounting()) SessionTimer().PauseTimer();
        Log("APP MOVE IN BACKGROUND! STARTING BACKGROUND TIMER!");
        return;
    }
    // A resume without a recorded pause changes nothing. Finishing the timer below also clears its
    // counting state, so a second resume ends here as well.
    if (!background.IsTimerCounting()) return;
    const int seconds = background.FinishTimerGetTime();
    if (seconds < timeUntilTimerReset) {
        // PlayTimer sets a new begin mark but keeps the sum: 40 seconds before the pause and 20
        // after it finish as 60.
        SessionTimer().PlayTimer();
        Log("APP MOVE OUT OF BACKGROUND! STOPING BACKGROUND TIMER!");
        Log(fmt::format("Application was {} seconds in background", seconds));
    } else {
        // After a long stay the ad time collected so far belongs to the old session, so it is
        // dropped together with the session time.
        AdInterrupterTimer().ResetTimer();
        BeginSessionTimer();
        Log(fmt::format("Application was too long in background mode! {} seconds in background!", seconds));
    }
}

// Frame-rate sampling

Routine VantrelIntegration::Sampling() {
    FPS_MeasureTool& tool = GetFPS_MeasureTool();
    // Takes a reading at once and then one per interval. StopMeasurement is expected to end the
    // loop, which notices it when the current wait is over.
    while (tool.IsMeasuring()) {
        const float delta = GetEngine().Time().RealDelta();
        // A frame of 0.03 seconds gives 33. Very short frames are held at 1000000 so the
        // conversion to int stays in range, and a delta of zero or less gives 0.
        const int fps =
            delta > 0.0f ? int(std::min(1.0f / delta, 1e6f)) : 0; // a zero-length frame counts as 1e6
        tool.AddReading(fps);
        Log(fmt::format("===[Measure tick!_Current FPS:_{}_Current records:_{}]===", fps,
                        tool.Readings().size()),
            VantrelLogLevel::Verbose);
        // The interval is cut to whole milliseconds: 0.2505 seconds waits 0.25, and the default of
        // 1 second is unchanged.
        co_await RealSeconds{double(int(tool.MeasurementIntervals() * 1000.0f)) / 1000.0};
    }
}

// Levels

void VantrelIntegration::RaiseLevelStartEvent(const std::string& level_id, bool measureFPS,
                                              const std::string& skin, const std::string& gameType) {
    // FinishSessionTimer reads the session timer and also resets it, so it may be called once per
    // event. CurrentDuration just reads the ad time, without the stretch of an ad that is still
    // open.
    std::vector<VantrelEventParameter> params{{"level_id", level_id},
                                              {"time", FinishSessionTimer()},
                                              {"ad_time", AdInterrupterTimer().CurrentDuration()}};
    AddIfNotEmpty(params, "skin", skin);
    AddIfNotEmpty(params, "type", gameType);
    VantrelAnalicsEvent e("level_start", std::move(params));
    // The level id is set before the event is logged, so it already applies to it; the screen
    // changes afterwards, so "level_start" is still logged under the previous screen.
    e.OnDispatchEventString.push_back(UserPropertyAction("level_id", level_id, DispatchOrder::BeforeLog));
    e.OnDispatchEventString.push_back(UserPropertyAction("screen", "game", DispatchOrder::AfterLog));
    QueueEvent(std::move(e));

    // Called for its reset; the returned time is not needed. This has to come after the parameters
    // are built, or "ad_time" would read 0.
    AdInterrupterTimer().FinishTimerGetTime();
    BeginSessionTimer();
    FPS_MeasureTool& tool = GetFPS_MeasureTool();
    // A level that began without the previous one being finished leaves a measurement running. Its
    // result is discarded so that those samples do not mix into the new level's figures.
    if (tool.IsMeasuring()) {
        tool.StopMeasurement();
        Log("===[FPS measurment was not over properly! Force stop previos measurment.]===",
            VantrelLogLevel::Debug, V_LogType::Warning);
    }
    if (measureFPS) {
        tool.StartMeasurement();
        if (VantrelIntegration* self = S().instance.Get()) {
            // The old routine may still be waiting out its interval and would find the tool
            // measuring again; without this stop, two routines would add readings to the same
            // list.
            self->StopRoutine(S().sampling);
            S().sampling = self->StartRoutine(self->Sampling());
        }
    }
}

void VantrelIntegration::RaiseLevelFinishedEvent(const std::string& level_id, LevelFinishedResult result,
                                                 const std::string& reason, const std::string& enemy,
                                                 const std::string& gameType) {
    // Indexed by the numeric value of LevelFinishedResult, like RESULT_NAMES in SDKEvents.cpp; a
    // change to the enum has to be made in both tables.
    static const char* const RESULTS[] = {"win", "lose", "manual_restart"};
    std::vector<VantrelEventParameter> params{{"level_id", level_id},
                                              {"result", RESULTS[static_cast<int>(result)]},
                                              {"time", FinishSessionTimer()},
                                              {"ad_time", AdInterrupterTimer().CurrentDuration()}};
    AddIfNotEmpty(params, "reason", reason);
    AddIfNotEmpty(params, "enemy", enemy);
    AddIfNotEmpty(params, "type", gameType);
    // The frame-rate fields are added when a measurement was running and took at least one sample;
    // otherwise the event goes out without them.
    if (GetFPS_MeasureTool().IsMeasuring())
        if (const auto fps = GetFPS_MeasureTool().StopMeasurement()) {
            params.emplace_back("fps_avg", fps->average);
            params.emplace_back("fps_perc_1", fps->percentile1);
            params.emplace_back("fps_perc_5", fps->percentile5);
        }
    VantrelAnalicsEvent e("level_end", std::move(params));
    // Applied after logging, so "level_end" is still recorded under the screen set during the
    // level.
    e.OnDispatchEventString.push_back(UserPropertyAction("screen", "menu", DispatchOrder::AfterLog));
    QueueEvent(std::move(e));

    // The time from here to the next "level_start" is reported as that event's "time", so time
    // between levels is measured as well.
    BeginSessionTimer();
    AdInterrupterTimer().FinishTimerGetTime();
    // Runs for every result, so lost and restarted levels pass through the counter too.
    CountMilestone(ExternalData::StatsData().CountNewLevel(),
                   {{4, "opt_lvl_5"}, {9, "opt_lvl_10"}, {19, "opt_lvl_20"}});
}

void VantrelIntegration::CountMilestone(int count,
                                        std::initializer_list<std::pair<int, const char*>> thresholds) {
    // Compares for equality, so a milestone goes out on the call where the count lands on it: with
    // 10, 20 and 40, a count of 11 sends nothing.
    for (const auto& [at, name] : thresholds)
        if (count == at) QueueEvent(VantrelAnalicsEvent(name));
    // Saved even when no milestone was reached, because the caller has already advanced the
    // counter while building the argument.
    ExternalData::SaveStatsToFile();
}

// Other events

void VantrelIntegration::RaiseTransactionEvent(const std::string& type, const std::string& detail,
                                               const std::string& content, int addedSoft_c, int totalSoft_c,
                                               int addedHard_c, int totalHard_c,
                                               const std::string& contentLevel) {
    // Unlike the optional fields of the level events, these are sent even when empty or zero, so
    // the event keeps a fixed set of fields.
    QueueEvent(VantrelAnalicsEvent("transaction", {{"type", type},
                                                   {"detail", detail},
                                                   {"content", content},
                                                   {"soft_c", addedSoft_c},
                                                   {"soft_total", totalSoft_c},
                                                   {"hard_c", addedHard_c},
                                                   {"hard_total", totalHard_c},
                                                   {"content_level", contentLevel}}));
}
void VantrelIntegration::RaiseUpgradeEvent(const std::string& content_id, int level, ChangeCondition c) {
    QueueEvent(VantrelAnalicsEvent(
        "upgrade", {{"content_id", content_id}, {"level", level}, {"condition", ChangeConditionName(c)}}));
}
void VantrelIntegration::RaiseUnlockEvent(const std::string& content_id, ChangeCondition c) {
    QueueEvent(
        VantrelAnalicsEvent("unlock", {{"content_id", content_id}, {"condition", ChangeConditionName(c)}}));
}
void VantrelIntegration::RaiseTutoralEvent(const std::string& stepName, int stepNum) {
    QueueEvent(VantrelAnalicsEvent("tutoral", {{"step_name", stepName}, {"step_num", stepNum}}));
}
void VantrelIntegration::RaiseRateUsEvent(int rate) {
    QueueEvent(VantrelAnalicsEvent("rate_us", {{"stars", rate}}));
}
void VantrelIntegration::RaiseConsumableEvent(const std::string& consumableId) {
    QueueEvent(VantrelAnalicsEvent("consumable", {{"consumable_id", consumableId}}));
}
// The offer, the attempt in ShowRewarded and the "ad_watched" event carry the same "reward_type"
// field, so the three steps can be compared by reward.
void VantrelIntegration::RaiseAdOfferEvent(AdRewardType rewardType) {
    QueueEvent(VantrelAnalicsEvent("ad_offer", {{"reward_type", AdRewardTypeName(rewardType)}}));
}

// Ads

bool VantrelIntegration::IsInterstitialReady() {
    AdMediationService* m = Mediation();
    // A missing mediation service counts as not ready, which is why the show methods can use
    // Mediation() without a null check after this test.
    return m && m->IsReady(AdKind::Interstitial, AdSettings().InterstitialUnit());
}
bool VantrelIntegration::IsRewardedReady() {
    AdMediationService* m = Mediation();
    return m && m->IsReady(AdKind::Rewarded, AdSettings().RewardedUnit());
}

void VantrelIntegration::ShowInterstitial(InterstitialTypes interstitialType) {
    if (!IsInterstitialReady()) {
        Log("Ad was not redy!", VantrelLogLevel::Debug, V_LogType::Warning);
        return;
    }
    // Raised before Show, so the interruption timer is already running if a failure callback
    // arrives during the call; in the other order that close would come first and the timer would
    // run on.
    m_OnAdOpen().Raise();
    Mediation()->Show(AdKind::Interstitial, AdSettings().InterstitialUnit(),
                      InterstitialTypeName(interstitialType));
}

void VantrelIntegration::ShowInterstitial() {
    if (!IsInterstitialReady()) {
        Log("Ad was not redy!", VantrelLogLevel::Debug, V_LogType::Warning);
        return;
    }
    m_OnAdOpen().Raise();
    Mediation()->Show(AdKind::Interstitial, AdSettings().InterstitialUnit(), NO_PLACEMENT);
}

void VantrelIntegration::ShowRewarded(AdRewardType rewardType) {
    if (!IsRewardedReady()) {
        Log("AD Not ready!", VantrelLogLevel::Debug, V_LogType::Error);
        return;
    }
    // Stored before Show, so callbacks that arrive during the call can already read it through
    // CurrentAdRewardType.
    S().currentRewardType = rewardType;
    m_OnAdOpen().Raise();
    QueueEvent(VantrelAnalicsEvent("ad_attempt", {{"reward_type", AdRewardTypeName(rewardType)}}));
    Mediation()->Show(AdKind::Rewarded, AdSettings().RewardedUnit(), AdRewardTypeName(rewardType));
}

void VantrelIntegration::ShowBanner() {
    if (!VantrelLauncher::IsInitialized()) {
        Log("======[Initilizetion incomplete BANNER show delayed]======", VantrelLogLevel::Debug,
            V_LogType::Warning);
        // Removing an earlier request first means that several calls before start-up leave one
        // pending subscription, and the banner is shown once.
        VantrelLauncher::m_OnVantrelInitialized().RemoveAll(&LATE_BANNER);
        VantrelLauncher::m_OnVantrelInitialized().Add(&LATE_BANNER, [] { LateBannerShow(); });
        return;
    }
    if (AdMediationService* m = Mediation()) m->ShowAnchored(AdKind::Banner, AdSettings().BannerUnit());
}

void VantrelIntegration::LateBannerShow() {
    Log("======[Initilizetion finished showing BANNER]======");
    if (AdMediationService* m = Mediation()) m->ShowAnchored(AdKind::Banner, AdSettings().BannerUnit());
    // Drops the subscription after use, so a later notification does not bring the banner back.
    VantrelLauncher::m_OnVantrelInitialized().RemoveAll(&LATE_BANNER);
}

void VantrelIntegration::HideBanner() {
    if (AdMediationService* m = Mediation()) m->Hide(AdKind::Banner, AdSettings().BannerUnit());
}

void VantrelIntegration::ShowMREC() {
    if (!VantrelLauncher::IsInitialized()) {
        Log("======[Initilizetion incomplete MREC show delayed]======", VantrelLogLevel::Debug,
            V_LogType::Warning);
        // Works like the delayed banner but under its own tag, so both requests can wait for
        // start-up together without cancelling each other.
        VantrelLauncher::m_OnVantrelInitialized().RemoveAll(&LATE_MREC);
        VantrelLauncher::m_OnVantrelInitialized().Add(&LATE_MREC, [] { LateMREcShow(); });
        return;
    }
    if (AdMediationService* m = Mediation()) m->ShowAnchored(AdKind::MREC, AdSettings().MrecUnit());
}

void VantrelIntegration::LateMREcShow() {
    Log("======[Initilizetion finished showing MREC]======");
    if (AdMediationService* m = Mediation()) m->ShowAnchored(AdKind::MREC, AdSettings().MrecUnit());
    VantrelLauncher::m_OnVantrelInitialized().RemoveAll(&LATE_MREC);
}

void VantrelIntegration::HideMREC() {
    if (AdMediationService* m = Mediation()) m->Hide(AdKind::MREC, AdSettings().MrecUnit());
}

} // namespace tl
