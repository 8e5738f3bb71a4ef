#include "services/VantrelLauncher.h"

#include "core/TimescaleManager.h"

#include "platform/outside/AnalyticsService.h"
#include "platform/outside/AttributionService.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/LocalAdMediation.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "platform/outside/RemoteConfigService.h"
#include "platform/outside/SocialService.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "services/DebugCommands.h"
#include "services/ExternalData.h"
#include "services/GDPR_screen_handler.h"
#include "services/LocalAdOverlay.h"
#include "services/TimeUtils.h"
#include "services/VantrelCallbacks.h"
#include "services/VantrelIntegration.h"
#include "services/VantrelLogger.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace tl {

namespace {
// Kept in the current platform's slot, not in the launcher, so the static getters work without a
// launcher object. ResetLayer puts it back to these defaults: not initialized, empty group, test
// 0.
struct LayerState {
    Ref<VantrelLauncher> instance;
    bool initialized = false;
    std::string abGroup;
    int abTest = 0;
};
LayerState& L() {
    return Platform::Current().Slot<LayerState>();
}

// Separate from LayerState, so replacing that state does not touch the subscribers; ResetLayer
// clears these signals explicitly.
struct LayerSignals {
    AtomicSignal<> initialized;
    AtomicSignal<std::string, int> remoteConfigReceived;
};

void Log(const std::string& line, VantrelLogLevel level = VantrelLogLevel::Debug,
         V_LogType type = V_LogType::Message) {
    VantrelLogger::LogMessage(line, level, type);
}

const VantrelGeneralSettings& General() {
    return VantrelSettings::Current().general;
}

// Fits the one-argument log callback that the local attribution, social, ad network and mediation
// services take, fixing the level at Debug.
void ServiceLog(const std::string& line) {
    VantrelLogger::LogMessage(line, VantrelLogLevel::Debug);
}
} // namespace

AtomicSignal<>& VantrelLauncher::m_OnVantrelInitialized() {
    return Platform::Current().Slot<LayerSignals>().initialized;
}
AtomicSignal<std::string, int>& VantrelLauncher::m_OnRemoteConfigRecived() {
    return Platform::Current().Slot<LayerSignals>().remoteConfigReceived;
}

// StartSDK has two overloads, so the cast is needed to pick the one without arguments; the bare
// member address would be ambiguous.
void VantrelLauncher::Reflect(TypeBuilder<VantrelLauncher>& t) {
    t.Field("_settings", &VantrelLauncher::_settings)
        .Field("m_ingameDebugConsole", &VantrelLauncher::m_ingameDebugConsole)
        .Field("_adOverlay", &VantrelLauncher::_adOverlay)
        .Method("StartSDK", static_cast<void (VantrelLauncher::*)()>(&VantrelLauncher::StartSDK));
}

VantrelLauncher* VantrelLauncher::Instance() {
    return L().instance.Get();
}
const std::string& VantrelLauncher::UUID() {
    return ExternalData::AnonUserData().UUID();
}
bool VantrelLauncher::IsFirstLaunch() {
    return ExternalData::IsFirstLaunch();
}
bool VantrelLauncher::IsInitialized() {
    return L().initialized;
}
const std::string& VantrelLauncher::AbGroup() {
    return L().abGroup;
}
int VantrelLauncher::AbTest() {
    return L().abTest;
}

GDPR_screen_handler* VantrelLauncher::ConsentScreen() const {
    return _consentScreen.Get();
}

// Returns the layer to its state before any launcher existed. Both signals are emptied, so code
// that still wants them must subscribe again, and the outside services are reset, so the next
// launcher's InstallLocalServices finds which slots to fill.
void VantrelLauncher::ResetLayer() {
    VantrelIntegration::Reset();
    VantrelCallbacks::Reset();
    m_OnVantrelInitialized().Clear();
    m_OnRemoteConfigRecived().Clear();
    ExternalData::Reset();
    Platform::Current().Console().Clear();
    Platform::Current().Services().Reset();
    VantrelSettings::Use(nullptr);
    VantrelLogger::ClearSecrets();
    L() = LayerState{};
}

// Creation

void VantrelLauncher::OnCreate() {
    Object().SetKeepAlive(true);
    // A second launcher, for example from a scene that is loaded again, removes itself here before
    // it touches settings, services or signals. The flag makes OnStart, OnDestroy and both
    // StartSDK overloads return early, so the duplicate neither starts a second sequence nor
    // undoes the first launcher's subscriptions.
    if (VantrelLauncher* other = Instance(); other && other != this) {
        _duplicate = true;
        GetScene().Destroy(Object());
        return;
    }
    L().instance = this;
    // The settings must be in use before the next two steps: the log level comes from them, and
    // InstallLocalServices builds the local ad mediation from their local services section.
    if (_settings) VantrelSettings::Use(_settings);
    VantrelLogger::SetLevel(General().m_vantrelEventsLogLevel);
    InstallLocalServices();

    // InitSequnce raises this signal at its end, and that is what turns IsInitialized true. The
    // launcher is passed as the owner so that OnDestroy can remove the handler with
    // RemoveAll(this).
    m_OnVantrelInitialized().Add(this, [] { L().initialized = true; });
    Scene& scene = GetScene();
    // Looked up by name first, because these objects are kept alive and one may already exist; a
    // second would be a duplicate carrier of the same static layer.
    if (!scene.FindObject(VantrelCallbacks::OBJECT_NAME)) {
        SceneObject& o = scene.CreateObject(VantrelCallbacks::OBJECT_NAME);
        o.SetKeepAlive(true);
        o.Add<VantrelCallbacks>();
    }
    if (!scene.FindObject(VantrelIntegration::OBJECT_NAME)) {
        SceneObject& o = scene.CreateObject(VantrelIntegration::OBJECT_NAME);
        o.SetKeepAlive(true);
        o.Add<VantrelIntegration>();
    }
    // The sequence and InitAnalitics use these three without a null check, so they have to exist
    // before any start. The remote configuration initializer is the exception and is made on first
    // use.
    _analytics = std::make_unique<AnalyticsInitializer>();
    _adMediation = std::make_unique<AdMediationInitializer>();
    _attribution = std::make_unique<AttributionInitializer>();
    RegisterDebugCommands();
}

void VantrelLauncher::OnStart() {
    if (_duplicate) return;
    // The console is optional: if its prefab cannot be instantiated, the failure is logged and the
    // launch goes on.
    if (General().m_enableIngameConsole && !m_ingameDebugConsole.empty()) {
        std::optional<LoadError> error;
        SceneLoader loader(GetScene(), GetEngine().Assets());
        if (!loader.InstantiatePrefab(m_ingameDebugConsole, &Object(), &error))
            Log("No in-game console" + (error ? ": " + error->Message() : std::string()) +
                    "; the debug console stays off in this run",
                VantrelLogLevel::Suppress, V_LogType::Error);
    }
    // With manual start set, nothing is initialized until one of the StartSDK overloads is called,
    // directly or through VantrelManualStart.
    if (General().m_startSdkManually) return;
    StartRoutine(AutomaticStart());
}

// A duplicate returns at once because it never subscribed. For the real launcher, the mediation
// service may outlive it, so handlers registered under the initializer's address are removed while
// that address is still valid.
void VantrelLauncher::OnDestroy() {
    if (_duplicate) return;
    m_OnVantrelInitialized().RemoveAll(this);
    if (AdMediationService* m = Platform::Current().Services().adMediation.get())
        m->initialized.RemoveAll(_adMediation.get());
}

void VantrelLauncher::InstallLocalServices() {
    OutsideServices& s = Platform::Current().Services();
    const std::filesystem::path data = GetEngine().DataFolder();
    if (!s.analytics) s.analytics = std::make_unique<FileAnalytics>(data / "analytics.jsonl");
    if (!s.remoteConfig) s.remoteConfig = std::make_unique<FileRemoteConfig>(data / "remote_config.json");
    if (!s.attribution) s.attribution = std::make_unique<LoggingAttribution>(ServiceLog);
    if (!s.social) s.social = std::make_unique<LoggingSocial>(ServiceLog);
    if (!s.adNetwork) s.adNetwork = std::make_unique<LoggingAdNetwork>(ServiceLog);
    if (!s.adMediation) {
        // Held by its concrete type until the presenter is set, since ownership then moves into
        // the general service slot. The presenter leads back to PresentAd, which shows the overlay
        // for a full-screen ad.
        auto local = std::make_unique<LocalAdMediation>(
            VantrelSettings::Current().localServices.AdMediation(), ServiceLog);
        local->SetPresenter([this](AdKind kind, const AdInfo& info) { PresentAd(kind, info); });
        s.adMediation = std::move(local);
    }
}

// Shows a full-screen ad of the local mediation in the overlay prefab. If the prefab is unset,
// fails to load or holds no LocalAdOverlay, the ad is closed at once so that it does not stay open
// with nothing on screen. The first failure sets _adOverlayFailed, after which the prefab is not
// tried again in this launcher's life.
void VantrelLauncher::PresentAd(AdKind kind, const AdInfo& info) {
    std::optional<LoadError> error;
    SceneLoader loader(GetScene(), GetEngine().Assets());
    SceneObject* overlay = _adOverlay.empty() || _adOverlayFailed
                               ? nullptr
                               : loader.InstantiatePrefab(_adOverlay, &Object(), &error);
    LocalAdOverlay* shown = overlay ? overlay->FindInSubtree<LocalAdOverlay>(true) : nullptr;
    if (!shown) {
        // Said once: every later ad would fail the same way.
        if (!_adOverlayFailed)
            Log("No overlay to show the ad in" + (error ? ": " + error->Message() : std::string()) +
                    "; full-screen ads are closed unseen in this run",
                VantrelLogLevel::Suppress, V_LogType::Error);
        _adOverlayFailed = true;
        if (overlay) GetScene().Destroy(*overlay);
        // The slot may hold a mediation service that is not the local one; the cast then gives
        // null and nothing is closed here.
        if (auto* local = dynamic_cast<LocalAdMediation*>(Platform::Current().Services().adMediation.get()))
            local->CloseShownAd(false);
        return;
    }
    shown->Show(kind, info, VantrelSettings::Current().localServices.adCloseButtonDelay);
}

// One time value is read and given to both the service and its initializer, so they work from the
// same moment within a frame. The initializer is null-checked because a duplicate launcher never
// creates one.
void VantrelLauncher::OnFrame() {
    const double now = TimeUtils::Now();
    if (AdMediationService* m = Platform::Current().Services().adMediation.get()) m->Update(now);
    if (_adMediation) _adMediation->Update(now);
}

void VantrelLauncher::OnAppPause(bool paused) {
    if (!paused && General().m_useSocialSdk && m_initSequenceComplete) InitSocialSDK();
}

// Starting

void VantrelLauncher::StartSDK() {
    if (_duplicate) return;
    StartRoutine(ManualStart("", false));
}

void VantrelLauncher::StartSDK(const std::string& uuid) {
    if (_duplicate) return;
    StartRoutine(ManualStart(uuid, true));
}

// Start path used when manual start is off. Without a stored user id it stops before mediation is
// touched, so the initialized signal is not raised.
Routine VantrelLauncher::AutomaticStart() {
    const AnonymusUserData& user = ExternalData::AnonUserData();
    if (user.UUID().empty()) {
        Log("Uesr data is NULL! Init aborted!", VantrelLogLevel::Suppress, V_LogType::Error);
        co_return;
    }
    co_await InitSequnce(user.UUID());
    FinishLaunch();
}

void VantrelLauncher::FinishLaunch() {
    Log("Current custom user_id: " + UUID(), VantrelLogLevel::Verbose);
    Log(fmt::format("Current consent status: {}", ExternalData::AnonUserData().ConsentStaus()),
        VantrelLogLevel::Verbose);
    ExternalData::SaveAnonUserData();
    Log("=========[INIT_SEQUENCE_FULLY_COMPLETE]=========", VantrelLogLevel::Suppress);
}

// The id is taken by value because the routine continues over later frames, when the caller's
// string may be gone. The flag, not an empty string, decides the source: StartSDK() passes false
// and uses the stored user data, while StartSDK(uuid) passes true and creates user data under that
// id.
Routine VantrelLauncher::ManualStart(std::string uuid, bool customId) {
    const std::string id = customId ? ExternalData::CreateUserDataWithCustomID(uuid).UUID()
                                    : ExternalData::AnonUserData().UUID();
    co_await InitSequnce(id);
    ExternalData::SaveAnonUserData();
    Log("Current custom user_id: " + UUID(), VantrelLogLevel::Verbose);
    Log(fmt::format("Current consent status: {}", ExternalData::AnonUserData().ConsentStaus()),
        VantrelLogLevel::Verbose);
    Log("=========[INIT_SEQUENCE_FULLY_COMPLETE]=========", VantrelLogLevel::Suppress);
}

// The shared sequence of both start paths. Mediation goes first because its configuration says
// whether the consent question applies. An early return leaves m_initSequenceComplete and the
// initialized flag unset.
Routine VantrelLauncher::InitSequnce(std::string uuid) {
    Log(std::string("==========[Vantrel_sdk_ver: ") + VantrelGeneralSettings::m_sdkVersion + "]==========",
        VantrelLogLevel::Suppress);
    co_await _adMediation->Initilize(uuid);
    const std::optional<AdMediationConfiguration> config = _adMediation->Configuration();
    if (!config) co_return; // no mediation key: no consent, no analytics, no initialized notification
    Log(fmt::format("==========[Consent requrment status: {}]==========",
                    ConsentDialogStateName(config->consentDialogState)),
        VantrelLogLevel::Verbose);

    // The override asks for consent even where mediation says it does not apply. For example, a
    // state other than Applies with the override on gives true, and the dialogue runs if the
    // consent screen is enabled.
    const bool applies =
        config->consentDialogState == AdMediationConfiguration::ConsentDialogState::Applies ||
        General().m_overrideGDPR_region;
    if (applies && General().m_enableGDPR_screen) {
        co_await GDRP_ConsentDialogue();
        if (_consentAnswer == ConsentValue::none) co_return; // the consent screen could not be shown
        if (_consentAnswer == ConsentValue::accepted)
            if (AdMediationService* m = Platform::Current().Services().adMediation.get())
                m->SetHasUserConsent(true);
    }
    // A user who said no, now or at an earlier launch, is never handed to the analytics services.
    const bool declined =
        ExternalData::AnonUserData().ConsentStaus() == static_cast<int>(ConsentValue::declined);
    // The stored status is read, not _consentAnswer, so an earlier refusal counts even when no
    // dialogue ran this time. Skipping this call also skips remote configuration, attribution and
    // the ad network. The initialized signal below is raised either way.
    if (!declined) co_await InitAnalitics(uuid);
    m_OnVantrelInitialized().Raise();
    m_initSequenceComplete = true;
}

// Leaves its outcome in _consentAnswer for InitSequnce, which reads it after the wait. A stored
// accepted or declined status is copied there without showing a screen, so a user who has answered
// is not asked again.
Routine VantrelLauncher::GDRP_ConsentDialogue() {
    Log("======[GDPR_DIALOGUIE_CALLED]======", VantrelLogLevel::Verbose);
    AnonymusUserData& user = ExternalData::AnonUserData();
    if (user.ConsentStaus() == int(ConsentValue::accepted) ||
        user.ConsentStaus() == int(ConsentValue::declined)) {
        _consentAnswer = ConsentValue(user.ConsentStaus());
        co_return;
    }
    // Cleared before the screen is attempted, so every exit without an answer leaves none, on
    // which InitSequnce stops.
    _consentAnswer = ConsentValue::none;
    const bool pause = General().m_pauseGameOnGDPR;
    Clock& clock = GetEngine().Time();
    // Must be read before the pause below. At a speed of 1.5, reading it afterwards would give 0,
    // and the fallback at the end would leave the game stopped.
    const float timeScale = clock.TimeScale(); // given back with the answer
    if (pause) clock.SetTimeScale(0.0f);

    const std::string& screen = General().ConsentPreset().m_screenTemplate;
    std::optional<LoadError> error;
    SceneLoader loader(GetScene(), GetEngine().Assets());
    SceneObject* object = screen.empty() ? nullptr : loader.InstantiatePrefab(screen, &Object(), &error);
    GDPR_screen_handler* handler = object ? object->FindInSubtree<GDPR_screen_handler>(true) : nullptr;
    if (!handler) {
        Log("The consent screen preset has no screen with a GDPR_screen_handler" +
                (error ? ": " + error->Message() : std::string()) +
                "; consent cannot be asked, so analytics, remote configuration and attribution stay off in "
                "this run",
            VantrelLogLevel::Suppress, V_LogType::Error);
        if (object) GetScene().Destroy(*object);
        co_return;
    }
    _consentScreen = handler;
    GetEngine().Events().Emit("consent_shown");
    // Checks once per frame. The reference is tested first because the screen may disappear while
    // waiting; the loop then ends with none as the answer and no status is written.
    while (_consentScreen.Get() && _consentScreen.Get()->GetConsentValue() == ConsentValue::none) {
        // The game-speed manager sets its own speed every frame; the screen keeps time stopped.
        if (pause) clock.SetTimeScale(0.0f);
        co_await NextFrame{};
    }
    const ConsentValue answer =
        _consentScreen.Get() ? _consentScreen.Get()->GetConsentValue() : ConsentValue::none;
    if (answer == ConsentValue::accepted) {
        Log("======[CONSENT_RECIVED!_ACTIVATING_ANALITIC_SDK!]======");
        user.UpdateConsentStatus(int(ConsentValue::accepted));
    } else if (answer == ConsentValue::declined) {
        Log("======[CONSENT_REJECTED!_SKIPPING_ANALITIC_SDK!]======");
        user.UpdateConsentStatus(int(ConsentValue::declined));
    }
    GetEngine().Events().Emit("consent_answered", {{"answer", ConsentValueName(int(answer))}});
    // The game gets back the speed it had: a level's game-speed manager knows it (frozen between
    // waves, or the speed chosen), else the scale from before the screen.
    if (pause) {
        if (TimescaleManager* speed = TimescaleManager::Instance())
            speed->Apply();
        else
            clock.SetTimeScale(timeScale);
    }
    GetScene().Destroy(*object);
    _consentScreen = nullptr;
    _consentAnswer = answer;
}

// Each step finishes before the next begins, all under the same user id. Without a remote
// configuration result the test group keeps its earlier value and the received signal is not
// raised, but the remaining services still start.
Routine VantrelLauncher::InitAnalitics(std::string uuid) {
    co_await _analytics->Initilize(uuid);
    if (!_remoteConfig) _remoteConfig = std::make_unique<RemoteConfigInitializer>();
    co_await _remoteConfig->Initilize(uuid);
    if (const auto& result = _remoteConfig->Result()) {
        // Stored before the signal is raised, so a handler that calls AbGroup or AbTest already
        // sees the new values.
        UpdateRemoteConfigVariables(*result);
        m_OnRemoteConfigRecived().Raise(result->AB_group(), result->AB_test());
    }
    co_await _attribution->Initilize(uuid);
    InitSocialSDK();
    InitAdNetwork();
}

void VantrelLauncher::UpdateRemoteConfigVariables(const RemoteConfigInitResult& result) {
    L().abGroup = result.AB_group();
    L().abTest = result.AB_test();
}

// Can run more than once. The first time, activation waits for the Init callback; once the service
// reports itself initialized, later calls only activate the app again.
void VantrelLauncher::InitSocialSDK() {
    Log("===[Social SDK initialization started]===");
    SocialService* social = Platform::Current().Services().social.get();
    if (!social) return;
    if (social->IsInitialized())
        social->ActivateApp();
    else
        social->Init([social] { social->ActivateApp(); });
}

void VantrelLauncher::InitAdNetwork() {
    if (AdNetworkService* n = Platform::Current().Services().adNetwork.get()) n->Initialize();
}

// Manual start

void VantrelManualStart::StartSDK() {
    // Without a live launcher the call does nothing and is not remembered, so it has to come after
    // the launcher's creation.
    if (VantrelLauncher* l = VantrelLauncher::Instance()) l->StartSDK();
}

void VantrelManualStart::StartSDK(const std::string& uuid) {
    if (VantrelLauncher* l = VantrelLauncher::Instance()) l->StartSDK(uuid);
}

} // namespace tl
