#pragma once
// The services layer's settings asset (data/services.json): general switches, the ad-mediation
// settings, the attribution settings and the local services' own settings. The mediation SDK key
// and the attribution app token are deployment secrets: empty in the file that ships, they can
// also come from the environment (TRAPLINE_MEDIATION_SDK_KEY, TRAPLINE_ATTRIBUTION_APP_TOKEN),
// and they never reach a log line, the events file or the analytics file.

#include "platform/math/Color.h"
#include "platform/outside/AttributionService.h"
#include "platform/outside/LocalAdMediation.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/TypeRegistry.h"
#include "services/VantrelLogger.h"

#include <string>
#include <vector>

namespace tl {

template <> struct EnumNames<VantrelLogLevel> {
    static constexpr std::array<std::pair<const char*, VantrelLogLevel>, 3> values{
        {{"Suppress", VantrelLogLevel::Suppress},
         {"Debug", VantrelLogLevel::Debug},
         {"Verbose", VantrelLogLevel::Verbose}}};
};
template <> struct EnumNames<AttributionEnvironment> {
    static constexpr std::array<std::pair<const char*, AttributionEnvironment>, 2> values{
        {{"Sandbox", AttributionEnvironment::Sandbox}, {"Production", AttributionEnvironment::Production}}};
};
template <> struct EnumNames<AttributionLogLevel> {
    static constexpr std::array<std::pair<const char*, AttributionLogLevel>, 7> values{
        {{"Verbose", AttributionLogLevel::Verbose},
         {"Debug", AttributionLogLevel::Debug},
         {"Info", AttributionLogLevel::Info},
         {"Warn", AttributionLogLevel::Warn},
         {"Error", AttributionLogLevel::Error},
         {"Assert", AttributionLogLevel::Assert},
         {"Suppress", AttributionLogLevel::Suppress}}};
};

// A consent screen preset: the prefab of the screen.
struct GDPR_presetObject {
    std::string m_screenTemplate;
    static void Reflect(TypeBuilder<GDPR_presetObject>& t) {
        t.Field("m_screenTemplate", &GDPR_presetObject::m_screenTemplate);
    }
};

struct VantrelGeneralSettings {
    static constexpr const char* m_sdkVersion = "1.1.2f1";
    bool m_startSdkManually = false;
    VantrelLogLevel m_vantrelEventsLogLevel = VantrelLogLevel::Debug;
    bool m_enableGDPR_screen = true;
    bool m_overrideGDPR_region = false;
    bool m_pauseGameOnGDPR = true;
    GDPR_presetObject m_activeGDPR_Preset;
    GDPR_presetObject m_defaultGDPR_Preset;
    bool m_useSocialSdk = false;
    std::vector<std::string> m_defaultArRewardTypes;
    std::string m_AB_group;
    int m_AB_test = 0;
    bool m_enableIngameConsole = false;

    // The active preset, or the default one when the active one names no screen.
    const GDPR_presetObject& ConsentPreset() const {
        return m_activeGDPR_Preset.m_screenTemplate.empty() ? m_defaultGDPR_Preset : m_activeGDPR_Preset;
    }
    static void Reflect(TypeBuilder<VantrelGeneralSettings>& t);
};

struct VantrelAdMediationSettings {
    std::string m_mediationSdkKey;
    bool m_useInterstitialAd = false;
    bool m_useRewardedAd = false;
    bool m_useBannerAd = false;
    bool m_useMRECAd = false;
    std::string m_interstitialAdUnit_IOS, m_interstitialAdUnit_Android;
    std::string m_rewardedAdUnit_IOS, m_rewardedAdUnit_Android;
    std::string m_bannerAdUnit_IOS, m_bannerAdUnit_Android;
    std::string m_mrecAdUnit_IOS, m_mrecAdUnit_Android;
    int m_bannerPosition = 7;
    int m_mrecPosition = 3;
    bool m_useAdaptiveBanner = false;
    Color m_bannerBackgroundColor{0.0f, 0.0f, 0.0f, 0.0f};

    // This build runs on desktop: the Android units are the ones used.
    const std::string& InterstitialUnit() const { return m_interstitialAdUnit_Android; }
    const std::string& RewardedUnit() const { return m_rewardedAdUnit_Android; }
    const std::string& BannerUnit() const { return m_bannerAdUnit_Android; }
    const std::string& MrecUnit() const { return m_mrecAdUnit_Android; }
    static void Reflect(TypeBuilder<VantrelAdMediationSettings>& t);
};

struct VantrelAttributionSettings {
    bool m_useAttribution = true;
    std::string m_appToken;
    AttributionLogLevel m_attributionLogLevel = AttributionLogLevel::Info;
    AttributionEnvironment m_environment = AttributionEnvironment::Sandbox;
    bool m_sendInBackground = false;
    bool m_eventBuffering = false;
    bool m_launchDeferredDeepLink = true;
    static void Reflect(TypeBuilder<VantrelAttributionSettings>& t);
};

// How the local stand-ins of the outside services behave.
struct LocalServicesSettings {
    bool consentApplies = true;      // what the ad-mediation stand-in answers at start-up
    double initDelay = 0.3;          // wall-clock seconds until it is up
    double loadDelay = 1.0;          // wall-clock seconds until a requested ad loads (or fails)
    std::string failurePattern;      // one letter per ad load, cycled: 'F' fails
    float adCloseButtonDelay = 3.0f; // seconds of real time before a shown ad can be closed

    LocalAdMediationSettings AdMediation() const;
    static void Reflect(TypeBuilder<LocalServicesSettings>& t);
};

struct VantrelSettings {
    VantrelGeneralSettings general;
    VantrelAdMediationSettings adMediation;
    VantrelAttributionSettings attribution;
    LocalServicesSettings localServices;

    static void Reflect(TypeBuilder<VantrelSettings>& t);

    // The settings in use: those the launcher was given, else the constructor defaults.
    static const VantrelSettings& Current();
    static void Use(AssetRef<VantrelSettings> settings);
    // The secrets from the environment, where set, over those of the file; both go to the
    // logger's mask list.
    static VantrelSettings WithDeploymentSecrets(const VantrelSettings& from);
};

} // namespace tl
