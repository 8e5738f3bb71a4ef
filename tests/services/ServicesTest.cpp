// The publisher services layer on recording fakes: the identity and counter files, the start-up
// sequence with the consent screen, the analytics queue and the ads facade.

#include "core/RegisterCoreTypes.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/outside/LinkOpener.h"
#include "platform/outside/LocalAdMediation.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "platform/outside/RemoteConfigService.h"
#include "platform/storage/Base64.h"
#include "platform/storage/LengthPrefixedString.h"
#include "platform/ui/RegisterUiTypes.h"
#include "services/ExternalData.h"
#include "services/GDPR_screen_handler.h"
#include "services/LocalAdOverlay.h"
#include "services/RegisterServicesTypes.h"
#include "services/TimeUtils.h"
#include "services/VantrelCallbacks.h"
#include "services/VantrelIntegration.h"
#include "services/VantrelLauncher.h"
#include "support/TestEngine.h"
#include "ui/RegisterWidgetTypes.h"

#include "core/TimescaleManager.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tl {
namespace {

// Stands in for the analytics service and writes down what it is given, in order of arrival. It
// reports its dependencies as available, so start-up is not held back by them.
struct RecordingAnalytics : AnalyticsService {
    struct Event {
        std::string name;
        std::vector<AnalyticsParameter> params;
    };
    std::vector<Event> events;
    std::vector<std::string> userIds;
    std::vector<std::string> properties;
    AnalyticsDependencyStatus CheckAndFixDependencies() override {
        return AnalyticsDependencyStatus::Available;
    }
    // Both kinds of user id go into one list, so a test that finds the list empty has ruled out
    // both.
    void SetUserId(const std::string& id) override { userIds.push_back(id); }
    void SetCrashReportingUserId(const std::string& id) override { userIds.push_back(id); }
    void SetCollectionEnabled(bool) override {}
    void SetLogLevel(AnalyticsLogLevel) override {}
    // The name is kept and the value dropped, so tests can tell that a property was sent but not
    // what it held.
    void SetUserProperty(const std::string& name, const std::optional<std::string>&) override {
        properties.push_back(name);
    }
    void LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& p) override {
        events.push_back({name, p});
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Event& e : events)
            out.push_back(e.name);
        return out;
    }
    // Returns the first match, or null when either the event or the parameter is absent; a test
    // that expects null cannot tell the two apart. The pointer leads into `events`, so read it
    // before more events are recorded.
    const AnalyticsParameter* Param(const std::string& event, const std::string& name) const {
        for (const Event& e : events)
            if (e.name == event)
                for (const AnalyticsParameter& p : e.params)
                    if (p.name == name) return &p;
        return nullptr;
    }
};

// Gives an empty string when the file cannot be opened, so comparing with expected bytes fails
// instead of throwing.
std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Fixture that drives the whole layer on a clock of its own. A test changes `settings`, calls
// `Start`, and uses `Step` to let the start-up run; `Answer` presses a button on the consent
// screen once it is up. Static state is reset on both sides of a test.
struct Layer : ::testing::Test {
    Layer() {
        RegisterUiTypes();
        RegisterCoreTypes();
        RegisterWidgetTypes();
        RegisterServicesTypes();
        VantrelLauncher::ResetLayer();
        TimeUtils::SetSource([this] { return now; });
        settings.adMediation.m_mediationSdkKey = std::string(86, 'k');
        // With a real consent screen configured, start-up stops and waits for an answer. Tests
        // about other things set `consentApplies` to false to get past it.
        settings.general.m_defaultGDPR_Preset.m_screenTemplate = "prefabs/consent_screen.json";
        settings.localServices.initDelay = 0.0;
        settings.localServices.loadDelay = 0.0;
    }
    ~Layer() override {
        // Runs before the members are destroyed, so the layer lets go of the scene while it still
        // exists; the clock source, which holds `this`, is cleared next.
        VantrelLauncher::ResetLayer();
        TimeUtils::SetSource({});
    }
    // A launcher as the start scene makes it, on fakes where the test put them.
    VantrelLauncher& Start() {
        auto fake = std::make_unique<RecordingAnalytics>();
        // The platform takes ownership of the recorder, and this plain pointer is kept for looking
        // into it. Another `Start` installs a new, empty recorder, so later checks see the second
        // launch alone.
        analytics = fake.get();
        Platform::Current().Services().analytics = std::move(fake);
        // The settings are copied here, so a test has to change them before `Start`.
        VantrelSettings::Use(std::make_shared<const VantrelSettings>(settings));
        VantrelLauncher& l = t.scene().CreateObject("VantrelLauncher").Add<VantrelLauncher>();
        return l;
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            now += 1.0 / 60.0;
            t.Frames(1);
        }
    }
    void Answer(bool accept) {
        GDPR_screen_handler* screen = VantrelLauncher::Instance()->ConsentScreen();
        // A failed assertion leaves this helper but not the test that called it. The screen has to
        // be loaded first, which is why callers step some frames before answering.
        ASSERT_NE(screen, nullptr);
        (accept ? screen->AcceptButton() : screen->DeclineButton())->PointerClick().Invoke();
    }
    // A second process on the same data folder.
    void Relaunch() {
        VantrelLauncher::ResetLayer();
        // Loops over a copy of the roots, since destroying objects may change the scene's own
        // list.
        for (SceneObject* root : std::vector<SceneObject*>(t.scene().Roots()))
            t.scene().Destroy(*root);
        // One frame lets the destruction finish before a new launcher is made.
        t.Frames(1);
    }

    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    double now = 1'800'000'000.0;
    VantrelSettings settings;
    // Null until `Start` has run.
    RecordingAnalytics* analytics = nullptr;
};

// Files

TEST_F(Layer, CountersAreOneLengthByteAndTheBase64OfCompactJsonInFieldOrder) {
    const std::string base64 = "eyJtX2xldmVsQ291bnQiOjMsIm1faW50ZXJDb3VudCI6MCwibV9yZXdhcmRDb3VudCI6MX0=";
    ASSERT_TRUE(ExternalData::WriteStatsDataToFile(AnonStatisticsData(3, 0, 1)));
    // The JSON is 53 bytes, which makes 18 groups of three, so 72 characters with one `=` of
    // padding. That is below 128, so the length fits in a single byte.
    EXPECT_EQ(ReadBytes(ExternalData::StatsDataFile()), std::string(1, char(72)) + base64);
    EXPECT_EQ(*Base64Decode(base64), R"({"m_levelCount":3,"m_interCount":0,"m_rewardCount":1})");
}

TEST_F(Layer, RecordsAreWrittenWholeAndReadersIgnoreTrailingBytes) {
    // The longer record goes first on purpose: overwriting in place would leave its end behind the
    // shorter one.
    ASSERT_TRUE(ExternalData::WriteStatsDataToFile(AnonStatisticsData(1234, 5, 6)));
    ASSERT_TRUE(ExternalData::WriteStatsDataToFile(AnonStatisticsData(1, 0, 0)));
    const std::string bytes = ReadBytes(ExternalData::StatsDataFile());
    EXPECT_EQ(bytes, ExternalData::EncodeStatsData(AnonStatisticsData(1, 0, 0))); // no old bytes behind
    // No temporary file may stay behind once a write has succeeded.
    for (const auto& entry : std::filesystem::directory_iterator(t.dataFolder))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    // The length prefix tells the reader where the record ends, so what follows it does not
    // matter.
    const auto withTail = ExternalData::DecodeStatsData(bytes + "old bytes of a longer record");
    ASSERT_TRUE(withTail);
    EXPECT_EQ(withTail->LevelCount(), 1);

    // Unlike the counters, which change as levels are played, the identity file is left without
    // write permission for its owner.
    ASSERT_TRUE(ExternalData::WriteAnonUserDataToFile(AnonymusUserData("id", 1)));
    const auto perms = std::filesystem::status(ExternalData::UserDataFile()).permissions();
    EXPECT_EQ(perms & std::filesystem::perms::owner_write, std::filesystem::perms::none);
}

TEST_F(Layer, ADamagedIdentityFileIsKeptAsCorruptAndTreatedAsMissing) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Each case breaks a different stage of decoding: the length, the Base64, the JSON, the type
    // of a field, and the number of bytes. In the last one `\x40` promises 64 bytes and three
    // follow.
    const std::vector<Case> cases{
        {"not length-prefixed", std::string("\xFF\xFF\xFF\xFF\xFF\xFF", 6)},
        {"not Base64", WriteLengthPrefixedString("%%%%")},
        {"not JSON", WriteLengthPrefixedString(Base64Encode("{oops"))},
        {"a field of the wrong kind", WriteLengthPrefixedString(Base64Encode(R"({"m_uuid":7})"))},
        {"shorter than its length", std::string("\x40"
                                                "abc",
                                                4)}, // "\x40abc" would be one escape
    };
    for (const Case& c : cases) {
        // Forgets what the previous case loaded, so the file is read again. The old `.corrupt`
        // file goes too, or it could satisfy the check for this case.
        ExternalData::Reset();
        std::filesystem::remove(ExternalData::UserDataFile().string() + ".corrupt");
        {
            // The inner scope closes the stream, so the bytes are on file before the layer reads
            // them.
            std::ofstream out(ExternalData::UserDataFile(), std::ios::binary | std::ios::trunc);
            out << c.bytes;
        }
        EXPECT_TRUE(ExternalData::IsFirstLaunch()) << c.what;
        // The replacement identity is a new UUID in its usual text form of 36 characters.
        EXPECT_EQ(ExternalData::AnonUserData().UUID().size(), 36u) << c.what;
        // The damaged file is moved, not copied, and the new identity is not written at this
        // point.
        EXPECT_FALSE(std::filesystem::exists(ExternalData::UserDataFile())) << c.what;
        EXPECT_EQ(ReadBytes(ExternalData::UserDataFile().string() + ".corrupt"), c.bytes) << c.what;
    }
}

TEST_F(Layer, FirstLaunchTakesTheOlderVersionsKeysWhenThereAreAny) {
    struct Case {
        bool legacy;
        int consent;
        int levels;
    };
    for (const Case c : {Case{false, 0, 0}, Case{true, 2, 7}}) {
        // The previous round wrote a counters file, which would be read in place of the older
        // keys, so both the memory and the file are cleared.
        ExternalData::Reset();
        std::filesystem::remove(ExternalData::StatsDataFile());
        PreferenceStore& prefs = t.engine.Preferences();
        // Preferences are shared by both rounds, so each starts without the three keys. Missing
        // ones count as a new user: a fresh UUID, consent 0 and no levels.
        for (const char* key : {"UUID", "cStatus", "levelCount"})
            prefs.DeleteKey(key);
        if (c.legacy) {
            prefs.SetString("UUID", "legacy-id");
            prefs.SetInt("cStatus", c.consent);
            prefs.SetInt("levelCount", c.levels);
        }
        EXPECT_TRUE(ExternalData::IsFirstLaunch());
        const AnonymusUserData& user = ExternalData::AnonUserData();
        if (c.legacy)
            EXPECT_EQ(user.UUID(), "legacy-id");
        else
            EXPECT_EQ(user.UUID().size(), 36u);
        EXPECT_EQ(user.ConsentStaus(), c.consent);
        EXPECT_EQ(ExternalData::StatsData().LevelCount(), c.levels);
        EXPECT_FALSE(ExternalData::IsAnonUserDataFileExist()); // written when the start-up ends
        EXPECT_TRUE(ExternalData::IsStatsFileExist());         // written at once
    }
}

TEST_F(Layer, AConsentAnswerIsGivenOnlyOnce) {
    // Status 0 means no answer yet. The first update fills it and the second finds it taken.
    AnonymusUserData user("id", 0);
    user.UpdateConsentStatus(1);
    user.UpdateConsentStatus(2);
    EXPECT_EQ(user.ConsentStaus(), 1);
}

// Start-up

TEST_F(Layer, FirstLaunchWithConsentAcceptedWritesBothFilesAndSendsInitThenLevels) {
    VantrelLauncher& l = Start();
    Step(10);
    ASSERT_NE(l.ConsentScreen(), nullptr);
    // Raised while the screen is still open, so it has to wait in the queue. The check on the
    // names below shows it sent after `Init`, although it was raised before.
    VantrelIntegration::RaiseLevelStartEvent("level_1", false, "", "");
    Answer(true);
    Step(10);
    EXPECT_TRUE(l.InitSequenceComplete());
    EXPECT_EQ(l.ConsentScreen(), nullptr);
    ASSERT_TRUE(ExternalData::ReadAnonUserDataFromFile());
    EXPECT_EQ(ExternalData::ReadAnonUserDataFromFile()->ConsentStaus(), 1);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"Init", "level_start"}));
    std::vector<std::string> initParams;
    for (const auto& p : analytics->events[0].params)
        initParams.push_back(p.name);
    // Compares the names in order, so adding, dropping or moving a parameter of `Init` has to be
    // matched here.
    EXPECT_EQ(initParams,
              (std::vector<std::string>{"GPU", "CPU", "RAM", "screen_res_x", "screen_res_y",
                                        "vantrel_sdk_ver", "attribution_environment", "user_id"}));
}

TEST_F(Layer, ADeclinedUserIsNotAskedAgainAndNothingOfTheirsReachesAnalytics) {
    Start();
    Step(10);
    // One event is raised before the answer and one after it. The first must be dropped from the
    // queue when the user declines, the second must not enter it; the queue length of 0 covers
    // both.
    VantrelIntegration::RaiseLevelFinishedEvent("level_1", LevelFinishedResult::win, "", "", "");
    Answer(false);
    Step(10);
    VantrelIntegration::RaiseLevelStartEvent("level_2", true, "", "");
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(analytics->userIds.empty());
    EXPECT_TRUE(analytics->properties.empty());
    EXPECT_EQ(VantrelIntegration::QueuedEvents(), 0u);

    // The answer is now in the identity file, so the second launch finds it there, shows no screen
    // and still completes its start-up.
    Relaunch();
    VantrelLauncher& again = Start();
    Step(10);
    EXPECT_EQ(again.ConsentScreen(), nullptr);
    EXPECT_TRUE(again.InitSequenceComplete());
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(analytics->userIds.empty());
}

TEST_F(Layer, WithoutConsentRulesOrWithTheScreenOffAnalyticsStartsWithoutAsking) {
    // The first round has the screen enabled but no consent rules, the second has the rules but
    // the screen turned off. Either is enough to skip the question.
    for (const bool screenOff : {false, true}) {
        Relaunch();
        // Removes the identity kept by the round before, so both rounds are first launches.
        std::filesystem::remove(ExternalData::UserDataFile());
        settings.localServices.consentApplies = screenOff;
        settings.general.m_enableGDPR_screen = !screenOff;
        VantrelLauncher& l = Start();
        Step(10);
        EXPECT_EQ(l.ConsentScreen(), nullptr);
        EXPECT_TRUE(l.InitSequenceComplete());
        // The status stays at 0: not having been asked is not stored as an acceptance, even though
        // analytics runs.
        EXPECT_EQ(ExternalData::ReadAnonUserDataFromFile()->ConsentStaus(), 0);
        EXPECT_FALSE(analytics->userIds.empty());
    }
}

TEST_F(Layer, ManualStartWritesNothingBeforeStartSDK) {
    settings.general.m_startSdkManually = true;
    settings.localServices.consentApplies = false;
    VantrelLauncher& l = Start();
    // Five frames would be enough for an automatic start to leave traces, so the two checks below
    // show that it is really waiting.
    Step(5);
    EXPECT_FALSE(ExternalData::IsAnonUserDataFileExist());
    EXPECT_FALSE(l.InitSequenceComplete());
    VantrelManualStart::StartSDK("custom-id");
    Step(10);
    EXPECT_TRUE(l.InitSequenceComplete());
    // The identity given by the caller is stored in place of a generated one.
    EXPECT_EQ(ExternalData::ReadAnonUserDataFromFile()->UUID(), "custom-id");
    EXPECT_EQ(analytics->Param("Init", "user_id"), nullptr); // a caller-given identity sends no Init
}

TEST_F(Layer, AnEmptyMediationKeyKeepsEveryEventQueued) {
    settings.adMediation.m_mediationSdkKey.clear();
    VantrelLauncher& l = Start();
    Step(5);
    VantrelIntegration::RaiseLevelStartEvent("level_1", false, "", "");
    Step(5);
    EXPECT_FALSE(VantrelLauncher::IsInitialized());
    EXPECT_FALSE(l.InitSequenceComplete());
    // The event is neither sent nor thrown away, because without a key the layer never counts as
    // initialized.
    EXPECT_EQ(VantrelIntegration::QueuedEvents(), 1u);
    EXPECT_TRUE(analytics->events.empty());
    EXPECT_TRUE(ExternalData::IsAnonUserDataFileExist()); // the identity is still kept
}

TEST_F(Layer, TheConsentScreenStopsGameTimeAndLeavesItAtTheSpeedTheGameHad) {
    // A speed other than 1, so that a screen which simply set 1 on closing would fail the last
    // check.
    t.engine.Time().SetTimeScale(2.0f);
    Start();
    Step(10);
    EXPECT_EQ(t.engine.Time().TimeScale(), 0.0f);
    Answer(true);
    Step(2);
    EXPECT_EQ(t.engine.Time().TimeScale(), 2.0f);
}

// A screen that opens while a level's game speed is frozen between waves leaves it frozen; one
// that opens during a wave gives the wave its speed back.
TEST_F(Layer, TheConsentAnswerGivesBackTheLevelsGameSpeed) {
    for (const bool frozen : {true, false}) {
        VantrelLauncher::ResetLayer();
        for (SceneObject* root : std::vector<SceneObject*>(t.scene().Roots()))
            t.scene().Destroy(*root);
        t.Frames(1);
        // A stored answer would keep the screen from opening in the second round, so the whole
        // data folder is emptied, which `Relaunch` does not do.
        std::filesystem::remove_all(t.dataFolder);
        std::filesystem::create_directories(t.dataFolder);
        TimescaleManager& speed = t.scene().CreateObject("Speed").Add<TimescaleManager>();
        // The speed manager gets a frame of its own before the launcher exists, so the game's
        // speed, paused or not, is settled when the screen opens.
        t.Frames(1);
        if (frozen) speed.Pause();
        Start();
        Step(10);
        EXPECT_EQ(t.engine.Time().TimeScale(), 0.0f);
        Answer(true);
        Step(1);
        // Unfrozen, the speed returns to 1. Frozen, it has to stay 0, since the level's pause
        // outlives the screen.
        EXPECT_EQ(t.engine.Time().TimeScale(), frozen ? 0.0f : 1.0f) << frozen;
    }
}

TEST_F(Layer, SecretsNeverReachALogLine) {
    Start();
    const std::string key = settings.adMediation.m_mediationSdkKey;
    // No frame has run since `Start`, so the key has to be registered as a secret as soon as the
    // launcher is added, before later steps can log it.
    EXPECT_EQ(VantrelLogger::Masked("key is " + key), "key is [hidden]");
}

// Analytics events

TEST_F(Layer, ALevelWonBeforeInitializationIsReportedAfterItInOrderWithItsOwnValues) {
    settings.localServices.consentApplies = false;
    // A long delay keeps the layer uninitialized while the level is played, so both level events
    // go into the queue.
    settings.localServices.initDelay = 100.0;
    Start();
    Step(1);
    VantrelIntegration::RaiseLevelStartEvent("level_1", false, "", "");
    // Moves the clock alone, without frames: the level takes 30 seconds while the start-up gets no
    // chance to go on.
    now += 30.0;
    VantrelIntegration::RaiseLevelFinishedEvent("level_1", LevelFinishedResult::win, "", "", "");
    EXPECT_TRUE(analytics->events.empty());
    now += 200.0;
    Step(10);
    EXPECT_EQ(analytics->Names(), (std::vector<std::string>{"Init", "level_start", "level_end"}));
    const AnalyticsParameter* time = analytics->Param("level_end", "time");
    ASSERT_NE(time, nullptr);
    // The duration is fixed when the event is raised. Were it worked out on sending, the 200
    // seconds of waiting would be added to it.
    EXPECT_EQ(std::get<int64_t>(time->value), 30);
    EXPECT_EQ(analytics->Param("level_end", "fps_avg"), nullptr); // no measurement ran
    EXPECT_EQ(analytics->Param("level_end", "reason"), nullptr);  // empty strings stay out
}

TEST_F(Layer, TheLevelMilestoneComesAtTheFourthLevelNotTheFifth) {
    settings.localServices.consentApplies = false;
    Start();
    Step(10);
    std::vector<size_t> milestoneAt;
    for (int level = 1; level <= 5; ++level) {
        VantrelIntegration::RaiseLevelFinishedEvent("level_" + std::to_string(level),
                                                    LevelFinishedResult::lose, "", "", "");
        const auto names = analytics->Names();
        // The search covers the events of earlier rounds too, so the milestone is found again at
        // level 5; the test for an empty list keeps the first level alone.
        if (std::count(names.begin(), names.end(), "opt_lvl_5") && milestoneAt.empty())
            milestoneAt.push_back(level);
    }
    EXPECT_EQ(milestoneAt, std::vector<size_t>{4});
    // All five levels were lost, so the counter goes up for finished levels and not just for wins.
    EXPECT_EQ(ExternalData::ReadStatsDataFromFile()->LevelCount(), 5);
}

TEST(FrameRate, PercentileInterpolatesBetweenNeighbours) {
    // The position is 0.05 * (4 - 1) = 0.15, between the first two samples, so the result is 30 +
    // 0.15 * 10 = 31.5.
    EXPECT_DOUBLE_EQ(FPS_MeasureTool::Percentile({30, 40, 50, 60}, 0.05), 31.5);
    EXPECT_DOUBLE_EQ(FPS_MeasureTool::Percentile({30, 40, 50, 60}, 0.0), 30.0);
    FPS_MeasureTool tool;
    tool.StartMeasurement();
    EXPECT_FALSE(tool.StopMeasurement()); // no sample, no result
}

// Ads

TEST_F(Layer, FailedLoadsWaitTwoToSixtyFourSecondsAndASuccessStartsOver) {
    settings.localServices.consentApplies = false;
    // Each letter decides one load: `F` fails and `S` succeeds. Rewarded ads are turned off below
    // so that their loads do not mix with the interstitial's.
    settings.localServices.failurePattern = "FFFFFFFFS"; // eight loads fail, the ninth loads
    settings.adMediation.m_useRewardedAd = false;
    settings.adMediation.m_useInterstitialAd = true;
    settings.adMediation.m_interstitialAdUnit_Android = "inter";
    std::vector<double> failures;
    // Notes the test clock at each failure; the gaps between these times are the waits being
    // checked.
    VantrelCallbacks::Interstitial().OnAdLoadFailed.Add(
        this, [&](const std::string&, const AdError&) { failures.push_back(now); });
    Start();
    // The waits add up to 2 + 4 + 8 + 16 + 32 + 64 + 64 = 190 seconds, so the limit of 300 leaves
    // room and still ends the loop if a retry never comes.
    for (int s = 0; s < 300 * 60 && failures.size() < 8; ++s)
        Step();
    ASSERT_EQ(failures.size(), 8u);
    std::vector<int> waits;
    // Adding 0.5 rounds to the nearest second, because a retry falls on a frame and may come
    // slightly late.
    for (size_t i = 1; i < failures.size(); ++i)
        waits.push_back(int(failures[i] - failures[i - 1] + 0.5));
    // The wait doubles until 64 and then stays there.
    EXPECT_EQ(waits, (std::vector<int>{2, 4, 8, 16, 32, 64, 64}));
    // After the eighth failure there is one more wait of 64 seconds, so 70 are enough for the
    // ninth load to succeed and set the attempt count back to 0.
    for (int s = 0; s < 70 * 60; ++s)
        Step();
    EXPECT_EQ(VantrelLauncher::Instance()->AdMediation().interstitialRetryAttempt, 0);
    EXPECT_TRUE(VantrelIntegration::IsInterstitialReady());
}

TEST_F(Layer, ShowRewardedWithNothingReadyOpensNoTimerAndRaisesNoAttempt) {
    settings.localServices.consentApplies = false;
    Start();
    Step(10);
    // Taken after the start-up has sent its own events, so a difference later can come from the
    // show request alone.
    const size_t before = analytics->events.size();
    VantrelIntegration::ShowRewarded(AdRewardType::revive);
    // The timer is for time spent in an ad. Started without one, it would have no closing ad to
    // stop it.
    EXPECT_FALSE(VantrelIntegration::AdInterrupterTimer().IsTimerCounting());
    EXPECT_EQ(analytics->events.size(), before);
}

TEST_F(Layer, ABannerAskedForBeforeInitializationShowsOnceWhenItArrives) {
    settings.localServices.consentApplies = false;
    settings.localServices.initDelay = 1.0;
    settings.adMediation.m_useBannerAd = true;
    settings.adMediation.m_bannerAdUnit_Android = "banner";
    Start();
    // Asked twice on purpose: the requests made before initialization must not pile up as two
    // waiting handlers, which the last check counts.
    VantrelIntegration::ShowBanner();
    VantrelIntegration::ShowBanner();
    // The cast reaches the local mediation's own view of what is on screen, which the facade does
    // not tell.
    auto* local = dynamic_cast<LocalAdMediation*>(Platform::Current().Services().adMediation.get());
    ASSERT_NE(local, nullptr);
    EXPECT_FALSE(local->AnchoredShown(AdKind::Banner, "banner"));
    // Ninety frames are 1.5 seconds, past the one-second initialization delay.
    Step(90);
    EXPECT_TRUE(VantrelLauncher::IsInitialized());
    EXPECT_TRUE(local->AnchoredShown(AdKind::Banner, "banner"));
    EXPECT_EQ(VantrelLauncher::m_OnVantrelInitialized().Count(), 1u); // only the layer's own flag remains
}

} // namespace
} // namespace tl

namespace tl {
namespace {

TEST_F(Layer, AShownInterstitialCoversTheGameUntilClosedThenCountsAndLoadsTheNext) {
    settings.localServices.consentApplies = false;
    settings.localServices.adCloseButtonDelay = 2.0f;
    settings.adMediation.m_useInterstitialAd = true;
    settings.adMediation.m_interstitialAdUnit_Android = "inter";
    Start();
    Step(10);
    ASSERT_TRUE(VantrelIntegration::IsInterstitialReady());
    VantrelIntegration::ShowInterstitial(InterstitialTypes::menu);
    // The overlay appears as the scene runs, so a frame is needed before it can be found.
    Step(1);
    LocalAdOverlay* ad = t.scene().FindFirst<LocalAdOverlay>();
    ASSERT_NE(ad, nullptr);
    EXPECT_TRUE(VantrelIntegration::AdInterrupterTimer().IsTimerCounting());
    EXPECT_FALSE(ad->CanClose());
    // 150 frames are 2.5 seconds, past the two-second delay of the close button.
    Step(150);
    ASSERT_TRUE(ad->CanClose());
    ad->CloseButton()->Get<CustomButton>()->PointerClick().Invoke();
    Step(2);
    // Closing has to undo all that showing did: the overlay leaves the scene and the interruption
    // timer stops. The count is then read back from the file, so it was saved and not just raised
    // in memory.
    EXPECT_EQ(t.scene().FindFirst<LocalAdOverlay>(), nullptr);
    EXPECT_FALSE(VantrelIntegration::AdInterrupterTimer().IsTimerCounting());
    EXPECT_EQ(ExternalData::ReadStatsDataFromFile()->InterCount(), 1);
    EXPECT_TRUE(VantrelIntegration::IsInterstitialReady()); // the next one is loaded
    const auto names = analytics->Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "ad_revenue"), names.end());
}

TEST_F(Layer, BackgroundTimeIsLeftOutOfALevelAndALongAbsenceStartsTheSessionOver) {
    struct Case {
        double away;
        int expectedTime;
    };
    // 10 s played, away, 20 s played: a short absence is left out; after a long one only what
    // followed counts.
    for (const Case c : {Case{120.0, 30}, Case{400.0, 20}}) {
        // Clears the session of the previous round, as both share the same static state.
        VantrelIntegration::Reset();
        VantrelIntegration::BeginSessionTimer();
        now += 10.0;
        VantrelIntegration::OnApplicationPause(true);
        now += c.away;
        VantrelIntegration::OnApplicationPause(false);
        now += 20.0;
        EXPECT_EQ(VantrelIntegration::FinishSessionTimer(), c.expectedTime) << c.away;
    }
}

TEST_F(Layer, RemoteValuesComeFromTheDataFolderWhenPublished) {
    settings.localServices.consentApplies = false;
    {
        // Written and closed before `Start`, so the values are in place when the start-up fetches
        // them.
        std::ofstream out(t.dataFolder / "remote_config.json");
        out << R"({"ab_group": "B", "ab_test": 3})";
    }
    Start();
    Step(10);
    EXPECT_EQ(VantrelIntegration::GetAbGroup(), "B");
    EXPECT_EQ(VantrelIntegration::GetAbTest(), 3);
    // The group is also sent to analytics as a user property; the recorder keeps property names
    // alone, so the value is checked through `GetAbGroup` above.
    EXPECT_NE(std::find(analytics->properties.begin(), analytics->properties.end(), "ab_group"),
              analytics->properties.end());
}

// What the service publishes is outside input: a file past the small-file cap, or nested past the
// parser's limit, is refused with the reason and the defaults stay.
TEST(FileRemoteConfigInput, OversizedOrDeeplyNestedFilesAreRefusedWithTheReason) {
    const std::filesystem::path folder = test::MakeTempFolder("remote-config");
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The first text is far too deep but small, the second is flat but holds 2 MiB of letters, so
    // each one meets a single limit. The reason is matched by a fragment to show which limit
    // refused it.
    const Case cases[] = {
        {"nested", "{\"ab_group\": " + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested at most"},
        {"oversized", "{\"ab_group\": \"" + std::string(size_t{2} << 20, 'B') + "\"}", "larger than"},
    };
    for (const Case& c : cases) {
        const std::filesystem::path file = folder / (std::string(c.what) + ".json");
        {
            std::ofstream out(file, std::ios::binary);
            out << c.text;
        }
        FileRemoteConfig config(file);
        // The default goes in before the fetch, so there is a value to fall back on.
        ASSERT_TRUE(config.SetDefaults({{"ab_group", "A"}}, nullptr));
        std::string error;
        EXPECT_FALSE(config.Fetch(0.0, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // Activating after a failed fetch must leave the default as it is and not bring in part of
        // the refused file.
        config.Activate(nullptr);
        EXPECT_EQ(config.GetString("ab_group"), "A") << c.what;
    }
    std::error_code ec;
    // With an error code given, a failed clean-up does not throw and so cannot fail the test.
    std::filesystem::remove_all(folder, ec);
}

TEST_F(Layer, AnEmptyLinkLeavesItsButtonWithoutAction) {
    Start();
    Step(10);
    GDPR_screen_handler* screen = VantrelLauncher::Instance()->ConsentScreen();
    ASSERT_NE(screen, nullptr);
    // A single handler means that one press opens the link once. A second handler, added by
    // setting the screen up twice, would show here.
    EXPECT_EQ(screen->TermsOfServiceButton()->PointerClick().Size(), 1u);
    screen->TermsOfServiceButton()->PointerClick().Invoke();
    EXPECT_EQ(Platform::Current().Links().LastLink(), "https://trapline.example/terms");
    EXPECT_FALSE(Platform::Current().Links().OpenLink("file:///etc/passwd")); // only web links open
}

} // namespace
} // namespace tl

namespace tl {
namespace {

TEST(Timers, APausedTimerCountsOnlyWhatItPlayed) {
    Platform platform;
    double now = 1000.0;
    // The source refers to the local `now`, so it is cleared on the last line, before that
    // variable goes out of scope.
    TimeUtils::SetSource([&now] { return now; });
    Timer timer(true, "AdInterupter_Timer");
    timer.PlayTimer();
    now += 5.0;
    timer.PauseTimer();
    now += 100.0; // the game runs again: not ad time
    // Pausing a timer that is already paused must add nothing. If it counted from the start again,
    // the result would be 105.
    timer.PauseTimer();
    EXPECT_EQ(timer.CurrentDuration(), 5);
    // Finishing returns the time and also clears it, as the next check shows.
    EXPECT_EQ(timer.FinishTimerGetTime(), 5);
    EXPECT_EQ(timer.CurrentDuration(), 0);
    TimeUtils::SetSource({});
}

} // namespace
} // namespace tl

namespace tl {
namespace {

TEST(FileCodec, LengthsPastOneByteTakeMoreBytesAndBadPrefixesAreRefused) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    // The length is stored seven bits to a byte, lowest first, with the top bit set while more
    // follow. 127 fits in one byte. 200 leaves 72 in the low seven bits, which with the top bit is
    // `\xC8`, and a 1 in the second byte. 16384 is 2 to the 14th and needs three.
    for (const Case& c : {Case{0, std::string(1, '\0')}, Case{127, "\x7F"}, Case{128, "\x80\x01"},
                          Case{200, "\xC8\x01"}, Case{16384, std::string("\x80\x80\x01", 3)}}) {
        const std::string text(c.length, 'x');
        const std::string bytes = WriteLengthPrefixedString(text);
        EXPECT_EQ(bytes.substr(0, c.prefix.size()), c.prefix) << c.length;
        // The text has to come back without the bytes added behind it, for one-byte and longer
        // prefixes alike.
        EXPECT_EQ(ReadLengthPrefixedString(bytes + "tail"), text) << c.length;
    }
    // Even an empty text has a length byte of zero, so input without any bytes is an error and not
    // an empty string.
    EXPECT_FALSE(ReadLengthPrefixedString(""));
    EXPECT_FALSE(ReadLengthPrefixedString("\x80")); // the length never ends
    EXPECT_FALSE(ReadLengthPrefixedString("\x05"
                                          "abc")); // shorter than it says
    EXPECT_EQ(Base64Decode(Base64Encode("ab")), "ab");
    // Padding may stand only at the end, so a letter after `=` makes the text invalid.
    EXPECT_FALSE(Base64Decode("ab=c"));
}

} // namespace
} // namespace tl
