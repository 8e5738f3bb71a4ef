// Values the services layer takes from outside: remote numbers held within their range instead of
// wrapped, remote strings cut to a bounded length, counters that do not fit refused rather than
// written back wrapped, an unreadable counters file kept and left alone, secrets masked only as
// whole words, and a layer prefab that does not load saying what stays off.

#include "core/RegisterCoreTypes.h"
#include "platform/log/Log.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "platform/outside/RemoteConfigService.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Base64.h"
#include "platform/storage/LengthPrefixedString.h"
#include "platform/ui/RegisterUiTypes.h"
#include "services/ExternalData.h"
#include "services/RegisterServicesTypes.h"
#include "services/RemoteConfigInitializer.h"
#include "services/TimeUtils.h"
#include "services/VantrelIntegration.h"
#include "services/VantrelLauncher.h"
#include "services/VantrelLogger.h"
#include "support/TestEngine.h"
#include "ui/RegisterWidgetTypes.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {
namespace {

namespace fs = std::filesystem;

// Opens in binary mode so that the bytes land unchanged, and replaces whatever the file held. The
// stream is a temporary that closes at the end of the statement, so a reader on the next line
// finds the whole text.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// Wraps any JSON the way the counters file stores it, Base64 behind a length prefix. The tests can
// thus build records that `EncodeStatsData` could not, such as a count too large for an int.
std::string StatsBytes(const std::string& json) {
    return WriteLengthPrefixedString(Base64Encode(json));
}

// Whether any line the layer printed (they all reach the debug console) holds `part`.
bool Printed(const std::string& part) {
    for (const std::string& line : Platform::Current().Console().Output())
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// Runs the remote configuration's start-up as the launcher does, in a component's routine.
struct RemoteReader : Component {
    // A member rather than a local of `OnStart`, because the routine goes on over later frames and
    // `ReadRemote` asks for its result after them.
    RemoteConfigInitializer init;
    void OnStart() override { StartRoutine(init.Initilize("")); }
};

// Fixture for the tests that need a running engine. The layer and the clock source are static, so
// they are set up before each test and put back after it. A test edits `settings` first, then
// calls `Launch`, then lets `Step` move time and frames.
struct Outside : ::testing::Test {
    Outside() {
        RegisterUiTypes();
        RegisterCoreTypes();
        RegisterWidgetTypes();
        RegisterServicesTypes();
        VantrelLauncher::ResetLayer();
        TimeUtils::SetSource([this] { return now; });
        // Forty characters are enough for the key to be accepted; the test with a five-character
        // key shows the refusal.
        settings.adMediation.m_mediationSdkKey = std::string(40, 'k');
        // Without delays the start-up can finish within the few frames that the tests step
        // through.
        settings.localServices.initDelay = 0.0;
        settings.localServices.loadDelay = 0.0;
    }
    ~Outside() override {
        // The destructor's body runs before the members are destroyed, so the layer is reset while
        // the engine in `t` still exists.
        VantrelLauncher::ResetLayer();
        // The clock source holds `this`, so it has to be dropped before the fixture goes.
        TimeUtils::SetSource({});
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The clock moves before the frame runs, so code in that frame already sees the new
            // time. Sixty steps make one second.
            now += 1.0 / 60.0;
            t.Frames(1);
        }
    }
    std::optional<RemoteConfigInitResult> ReadRemote(const std::string& published) {
        Write(t.dataFolder / "remote_config.json", published);
        // The service is replaced on each call and a fresh reader is created, so a second call in
        // the same test reads the new text and not the values of the first.
        Platform::Current().Services().remoteConfig =
            std::make_unique<FileRemoteConfig>(t.dataFolder / "remote_config.json");
        RemoteReader& reader = t.scene().CreateObject("Remote").Add<RemoteReader>();
        // The start-up routine needs frames to run. Callers assert that a result is there before
        // they look into it.
        Step(3);
        return reader.init.Result();
    }
    // The launcher of the start scene, on the settings of the test, with `fields` of its own.
    void Launch(const std::string& fields = "") {
        // The layer gets a copy of the settings, so a change to `settings` after this call does
        // not reach it.
        VantrelSettings::Use(std::make_shared<const VantrelSettings>(settings));
        // `fields` is pasted straight behind the quoted type name, so it has to begin with a
        // comma, as in the overlay test.
        const auto error = SceneLoader(t.scene(), t.engine.Assets())
                               .LoadSceneJson(Json::parse(R"({"objects": [{"name": "VantrelLauncher",
                                   "components": [{"type": "VantrelLauncher")" +
                                                          fields + "}]}]}"),
                                              "launcher.json");
        ASSERT_FALSE(error) << error->Message();
    }

    test::TestEngine t{fs::path(TRAPLINE_SOURCE_DIR) / "assets"};
    double now = 1'800'000'000.0;
    VantrelSettings settings;
};

TEST_F(Outside, RemoteNumbersAreHeldAtTheEndsOfTheirRangeNeverWrapped) {
    struct Case {
        const char* value;
        int64_t asLong;
    };
    // The expected values show three rules. Numbers beyond the range stop at its end:
    // 18446744073709551615 would be -1 if wrapped. Fractions are cut towards zero, so -2.9 gives
    // -2 and not -3. Quoted digits count as numbers, while other text gives 0.
    const Case cases[] = {
        {"1e308", INT64_MAX},
        {"-1e308", INT64_MIN},
        {"18446744073709551615", INT64_MAX},
        {"9223372036854775807", INT64_MAX},
        {"3000000000", 3000000000},
        {"-2.9", -2},
        {"\"99999999999999999999\"", INT64_MAX},
        {"\"-7\"", -7},
        {"\"seven\"", 0},
    };
    for (const Case& c : cases) {
        // The value is pasted in without quotes, so the string cases in the table bring their own.
        Write(t.dataFolder / "remote.json", std::string(R"({"n": )") + c.value + "}");
        FileRemoteConfig remote(t.dataFolder / "remote.json");
        std::string error;
        // A fetch has to be activated before its values are read, and `&&` skips the activation
        // when the fetch fails, leaving that reason in `error`.
        ASSERT_TRUE(remote.Fetch(0, &error) && remote.Activate(&error)) << error;
        EXPECT_EQ(remote.GetLong("n"), c.asLong) << c.value;
    }
}

TEST_F(Outside, TheAbTestIsHeldWithinAnIntAndALongAbGroupIsCutWithAWarning) {
    // 900 * 1024 is the 921600 bytes named in the expected warning. It is below the 2 MiB of text
    // that `FileRemoteConfig` refuses elsewhere in the tests, so the file loads and the cut of the
    // group itself is reached.
    const std::string group(900 * 1024, 'g');
    auto result = ReadRemote(R"({"ab_test": 3000000000, "ab_group": ")" + group + "\"}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->AB_test(), INT_MAX); // not -1294967296
    EXPECT_TRUE(result->AB_group() == std::string(100, 'g')) << result->AB_group().size() << " bytes";
    EXPECT_TRUE(Printed("Remote value ab_group is 921600 bytes long; using its first 100"));
    EXPECT_TRUE(Printed("Remote value ab_test (3000000000) is out of range; using 2147483647"));

    // A cut never splits a character: 99 single bytes and a two-byte letter keep the 99.
    result = ReadRemote(R"({"ab_test": -1e308, "ab_group": ")" + std::string(99, 'a') + "\u00e9\u00e9\"}");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->AB_test(), INT_MIN);
    EXPECT_TRUE(result->AB_group() == std::string(99, 'a')) << result->AB_group().size() << " bytes";
}

TEST_F(Outside, CountersAnIntCannotHoldMakeTheRecordDamagedNotWrapped) {
    struct Case {
        std::string json;
        bool readable;
    };
    // One counter out of range spoils the whole record, even when the other two are fine. The last
    // case sits exactly on both ends of an int and must still be read.
    const Case cases[] = {
        {R"({"m_levelCount":-99999999999,"m_interCount":0,"m_rewardCount":0})", false},
        {R"({"m_levelCount":3000000000,"m_interCount":0,"m_rewardCount":0})", false},
        {R"({"m_levelCount":1,"m_interCount":18446744073709551615,"m_rewardCount":0})", false},
        {R"({"m_levelCount":2147483647,"m_interCount":-2147483648,"m_rewardCount":0})", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExternalData::DecodeStatsData(StatsBytes(c.json)).has_value(), c.readable) << c.json;

    // Read at start-up, the damaged record is kept aside and never written back wrapped.
    Write(ExternalData::StatsDataFile(), StatsBytes(cases[0].json));
    // With the damaged record set aside, counting starts from 0. The checks below then find the
    // old bytes in the `.corrupt` file and a new readable record in the usual place.
    EXPECT_EQ(ExternalData::StatsData().LevelCount(), 0);
    EXPECT_EQ(ReadWholeFile(ExternalData::StatsDataFile().string() + ".corrupt").value_or(""),
              StatsBytes(cases[0].json));
    const auto written = ExternalData::ReadStatsDataFromFile();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->LevelCount(), 0);

    // A counter at the int's limit stays there.
    AnonStatisticsData full(INT_MAX, 0, 0);
    // One more than `INT_MAX` would overflow a signed int, so the count has to stop there.
    EXPECT_EQ(full.CountNewLevel(), INT_MAX);
}

TEST_F(Outside, AnUnreadableCountersFileIsKeptAndNotWrittenInTheRun) {
    // The record is valid and holds 41 levels. The file is made unreadable but its folder open to
    // all, so folder permissions are not what keeps the file from being replaced.
    const std::string bytes = ExternalData::EncodeStatsData(AnonStatisticsData(41, 2, 3));
    Write(ExternalData::StatsDataFile(), bytes);
    ::chmod(ExternalData::StatsDataFile().c_str(), 0);
    ::chmod(t.dataFolder.c_str(), 0777);
    // The statement runs in a child process, so giving up root there leaves the test process as it
    // was. Root ignores permission bits, hence the switch of user, with the group first because it
    // cannot be changed afterwards. Exit code 2 means the switch failed and 1 that a check failed.
    // The count expected in the child is 1, not 42, since the 41 could not be read.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            ExternalData::StatsData().CountNewLevel();
            ExternalData::SaveStatsToFile();
            bool reported = false;
            for (const auto& e : t.engine.Events().Recorded())
                reported = reported || (e["event"] == "save_unreadable" && e["file"] == "statsInfo.uid");
            std::_Exit(ExternalData::StatsData().LevelCount() == 1 && reported ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadWholeFile(ExternalData::StatsDataFile()).value_or(""), bytes);
    // A file that cannot be opened is not known to be damaged, so it is not moved aside either.
    EXPECT_FALSE(fs::exists(ExternalData::StatsDataFile().string() + ".corrupt"));
}

TEST(SecretMasking, OnlyWholeOccurrencesOfLongEnoughSecretsAreMasked) {
    Platform platform;
    Log::SetLevel(LogLevel::Warning);
    ::testing::internal::CaptureStderr();
    // A three-letter word would blank out ordinary text, so it is refused, and the warning gives
    // its label and length.
    EXPECT_FALSE(VantrelLogger::AddSecret("the", "The test key"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("The test key of 3 characters is refused"),
              std::string::npos);
    EXPECT_TRUE(VantrelLogger::AddSecret("s3cr3t-Key"));
    struct Case {
        const char* line;
        const char* masked;
    };
    // An occurrence is masked when no word character touches it on either side. In the address,
    // `=`, `&` and `.` end the word; a letter or an underscore does not. In the last case the two
    // copies touch each other, so both stay.
    const Case cases[] = {
        {"there is the other theme", "there is the other theme"}, // refused: never masked
        {"key s3cr3t-Key sent", "key [hidden] sent"},
        {"s3cr3t-Key", "[hidden]"},
        {"url?k=s3cr3t-Key&x=s3cr3t-Key.", "url?k=[hidden]&x=[hidden]."},
        {"xs3cr3t-Key and s3cr3t-Key_2", "xs3cr3t-Key and s3cr3t-Key_2"}, // inside longer words
        {"a s3cr3t-Keys3cr3t-Key b", "a s3cr3t-Keys3cr3t-Key b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VantrelLogger::Masked(c.line), c.masked) << c.line;
    // The list of secrets is static and would otherwise change the log lines of later tests.
    VantrelLogger::ClearSecrets();
}

TEST_F(Outside, AShortDeploymentKeyIsRefusedAndTheLayerStartsNothing) {
    settings.adMediation.m_mediationSdkKey = "short";
    Launch();
    // The refused key is blanked in the settings in use, so the rest of the layer meets the same
    // case as a key that was never filled in.
    EXPECT_EQ(VantrelSettings::Current().adMediation.m_mediationSdkKey, "");
    Step(10);
    EXPECT_FALSE(VantrelLauncher::IsInitialized());
}

TEST_F(Outside, AConsentScreenThatDoesNotLoadSaysWhatStaysOff) {
    // With the rules applying and the screen enabled, start-up needs an answer that a missing
    // screen can never give. It must end there and not go on as if the user had agreed.
    settings.general.m_defaultGDPR_Preset.m_screenTemplate = "prefabs/no_consent.json";
    settings.general.m_enableGDPR_screen = true;
    settings.localServices.consentApplies = true;
    Launch();
    Step(10);
    EXPECT_TRUE(Printed("no such file \"prefabs/no_consent.json\"; consent cannot be asked, so analytics, "
                        "remote configuration and attribution stay off in this run"));
    EXPECT_FALSE(VantrelLauncher::IsInitialized());
}

TEST_F(Outside, AConsoleOrAdOverlayThatDoesNotLoadSaysOnceWhatStaysOff) {
    settings.general.m_enableIngameConsole = true;
    settings.localServices.consentApplies = false;
    settings.adMediation.m_useInterstitialAd = true;
    settings.adMediation.m_interstitialAdUnit_Android = "inter";
    // Both prefabs are missing, yet neither may stop the start-up: the loop below still expects an
    // interstitial to be ready.
    Launch(R"(, "m_ingameDebugConsole": "prefabs/no_console.json", "_adOverlay": "prefabs/no_overlay.json")");
    Step(10);
    EXPECT_TRUE(Printed("no such file \"prefabs/no_console.json\"; the debug console stays off in this run"));
    // Each round needs a ready ad again, which shows that an ad without an overlay is still closed
    // and the next one loaded within ten frames.
    for (int shown = 0; shown < 3; ++shown) {
        ASSERT_TRUE(VantrelIntegration::IsInterstitialReady()) << shown;
        VantrelIntegration::ShowInterstitial(InterstitialTypes::menu);
        Step(10);
    }
    size_t said = 0;
    // The comparison adds 1 for a matching line and 0 otherwise, so three shows have to leave a
    // total of one.
    for (const std::string& line : Platform::Current().Console().Output())
        said += line.find("No overlay to show the ad in") != std::string::npos;
    EXPECT_EQ(said, 1u);
    EXPECT_TRUE(
        Printed("no such file \"prefabs/no_overlay.json\"; full-screen ads are closed unseen in this run"));
}

} // namespace
} // namespace tl
