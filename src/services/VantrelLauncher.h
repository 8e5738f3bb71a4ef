#pragma once
// Starts the publisher services layer once per launch without holding the game up: it reads or
// makes the anonymous identity, starts the ad mediation, asks for consent where it applies, then
// starts analytics, remote configuration, attribution, social and ad network, each waiting for
// the one before, and announces that the layer is initialized. It sits in the start scene and
// survives scene loads. A manual start (VantrelManualStart) replaces the automatic one when the
// settings ask for it.

#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "services/AdMediationInitializer.h"
#include "services/AnalyticsInitializer.h"
#include "services/AtomicSignal.h"
#include "services/AttributionInitializer.h"
#include "services/ConsentValue.h"
#include "services/RemoteConfigInitializer.h"
#include "services/VantrelSettings.h"

#include <memory>
#include <string>

namespace tl {

class GDPR_screen_handler;

class VantrelLauncher : public Component {
public:
    static VantrelLauncher* Instance();
    static const std::string& UUID();
    static bool IsFirstLaunch();
    // The layer announced that it is initialized.
    static bool IsInitialized();

    void StartSDK();
    void StartSDK(const std::string& uuid);

    bool InitSequenceComplete() const { return m_initSequenceComplete; }
    AdMediationInitializer& AdMediation() { return *_adMediation; }
    // The consent screen while it is up, else nullptr.
    GDPR_screen_handler* ConsentScreen() const;

    static const std::string& AbGroup();
    static int AbTest();

    // The run's lists (the platform keeps them).
    static AtomicSignal<>& m_OnVantrelInitialized();
    static AtomicSignal<std::string, int>& m_OnRemoteConfigRecived();

    // Forgets the whole layer: launcher, lists, identity, queue, console commands and outside
    // services (a new process, as far as the layer knows).
    static void ResetLayer();

    static void Reflect(TypeBuilder<VantrelLauncher>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;
    void OnDestroy() override;

private:
    Routine AutomaticStart();
    Routine ManualStart(std::string uuid, bool customId);
    Routine InitSequnce(std::string uuid);
    Routine GDRP_ConsentDialogue();
    Routine InitAnalitics(std::string uuid);
    void InitSocialSDK();
    void InitAdNetwork();
    void UpdateRemoteConfigVariables(const RemoteConfigInitResult& result);
    void InstallLocalServices();
    void FinishLaunch();
    void PresentAd(AdKind kind, const AdInfo& info);

    AssetRef<VantrelSettings> _settings;
    std::string m_ingameDebugConsole;                   // prefab of the in-game console
    std::string _adOverlay = "prefabs/ad_overlay.json"; // a shown full-screen ad of the local ad service

    std::unique_ptr<AnalyticsInitializer> _analytics;
    std::unique_ptr<RemoteConfigInitializer> _remoteConfig;
    std::unique_ptr<AdMediationInitializer> _adMediation;
    std::unique_ptr<AttributionInitializer> _attribution;
    Ref<GDPR_screen_handler> _consentScreen;
    ConsentValue _consentAnswer = ConsentValue::none;
    bool m_initSequenceComplete = false;
    bool _duplicate = false;
    bool _adOverlayFailed = false; // the ad overlay did not load: ads close unseen, said once
};

// The game's way to start the layer when the settings say it starts manually.
class VantrelManualStart {
public:
    static void StartSDK();
    static void StartSDK(const std::string& uuid);
};

} // namespace tl
