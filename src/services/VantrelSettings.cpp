/*
 * Binds the settings structs to the field names used for loading them, and keeps the one settings
 * object that the services layer reads through Current. Use takes a loaded asset, lays the
 * environment's secrets over a copy, registers them with the logger and only then puts the copy in
 * use. Code that reads the settings before Use, or after Use was given null, gets the constructor
 * defaults. The reference in use is held by the current Platform, as the logger's state is.
 */
#include "services/VantrelSettings.h"

#include "platform/outside/Platform.h"

#include <cstdlib>

namespace tl {

namespace {
struct InUseSlot {
    AssetRef<VantrelSettings> settings;
};
AssetRef<VantrelSettings>& InUse() {
    return Platform::Current().Slot<InUseSlot>().settings;
}
} // namespace

void VantrelGeneralSettings::Reflect(TypeBuilder<VantrelGeneralSettings>& t) {
    using S = VantrelGeneralSettings;
    // m_sdkVersion is left out because it is a compile-time constant, not a value an asset can
    // set.
    t.Field("m_startSdkManually", &S::m_startSdkManually)
        .Field("m_vantrelEventsLogLevel", &S::m_vantrelEventsLogLevel)
        .Field("m_enableGDPR_screen", &S::m_enableGDPR_screen)
        .Field("m_overrideGDPR_region", &S::m_overrideGDPR_region)
        .Field("m_pauseGameOnGDPR", &S::m_pauseGameOnGDPR)
        .Field("m_activeGDPR_Preset", &S::m_activeGDPR_Preset)
        .Field("m_defaultGDPR_Preset", &S::m_defaultGDPR_Preset)
        .Field("m_useSocialSdk", &S::m_useSocialSdk)
        .Field("m_defaultArRewardTypes", &S::m_defaultArRewardTypes)
        .Field("m_AB_group", &S::m_AB_group)
        .Field("m_AB_test", &S::m_AB_test)
        .Field("m_enableIngameConsole", &S::m_enableIngameConsole);
}

void VantrelAdMediationSettings::Reflect(TypeBuilder<VantrelAdMediationSettings>& t) {
    using S = VantrelAdMediationSettings;
    t.Field("m_mediationSdkKey", &S::m_mediationSdkKey)
        .Field("m_useInterstitialAd", &S::m_useInterstitialAd)
        .Field("m_useRewardedAd", &S::m_useRewardedAd)
        .Field("m_useBannerAd", &S::m_useBannerAd)
        .Field("m_useMRECAd", &S::m_useMRECAd)
        .Field("m_interstitialAdUnit_IOS", &S::m_interstitialAdUnit_IOS)
        .Field("m_interstitialAdUnit_Android", &S::m_interstitialAdUnit_Android)
        .Field("m_rewardedAdUnit_IOS", &S::m_rewardedAdUnit_IOS)
        .Field("m_rewardedAdUnit_Android", &S::m_rewardedAdUnit_Android)
        .Field("m_bannerAdUnit_IOS", &S::m_bannerAdUnit_IOS)
        .Field("m_bannerAdUnit_Android", &S::m_bannerAdUnit_Android)
        .Field("m_mrecAdUnit_IOS", &S::m_mrecAdUnit_IOS)
        .Field("m_mrecAdUnit_Android", &S::m_mrecAdUnit_Android)
        .Field("m_bannerPosition", &S::m_bannerPosition)
        .Field("m_mrecPosition", &S::m_mrecPosition)
        .Field("m_useAdaptiveBanner", &S::m_useAdaptiveBanner)
        .Field("m_bannerBackgroundColor", &S::m_bannerBackgroundColor);
}

void VantrelAttributionSettings::Reflect(TypeBuilder<VantrelAttributionSettings>& t) {
    using S = VantrelAttributionSettings;
    t.Field("m_useAttribution", &S::m_useAttribution)
        .Field("m_appToken", &S::m_appToken)
        .Field("m_attributionLogLevel", &S::m_attributionLogLevel)
        .Field("m_environment", &S::m_environment)
        .Field("m_sendInBackground", &S::m_sendInBackground)
        .Field("m_eventBuffering", &S::m_eventBuffering)
        .Field("m_launchDeferredDeepLink", &S::m_launchDeferredDeepLink);
}

void LocalServicesSettings::Reflect(TypeBuilder<LocalServicesSettings>& t) {
    using S = LocalServicesSettings;
    // Each Min(0) belongs to the field just before it, so a new field must not be put between the
    // two; the three delays have this lower bound, the other two fields have none.
    t.Field("consentApplies", &S::consentApplies)
        .Field("initDelay", &S::initDelay)
        .Min(0)
        .Field("loadDelay", &S::loadDelay)
        .Min(0)
        .Field("failurePattern", &S::failurePattern)
        .Field("adCloseButtonDelay", &S::adCloseButtonDelay)
        .Min(0);
}

LocalAdMediationSettings LocalServicesSettings::AdMediation() const {
    // adCloseButtonDelay is not passed on here; code that shows the ad has to read it from these
    // settings.
    LocalAdMediationSettings s;
    s.consentApplies = consentApplies;
    s.initDelay = initDelay;
    s.loadDelay = loadDelay;
    s.failurePattern = failurePattern;
    return s;
}

void VantrelSettings::Reflect(TypeBuilder<VantrelSettings>& t) {
    t.Field("general", &VantrelSettings::general)
        .Field("adMediation", &VantrelSettings::adMediation)
        .Field("attribution", &VantrelSettings::attribution)
        .Field("localServices", &VantrelSettings::localServices);
}

const VantrelSettings& VantrelSettings::Current() {
    // The defaults are built once and never pass through WithDeploymentSecrets, so secrets set in
    // the environment do not appear in them. A caller should not keep the returned reference
    // across a call to Use, which may release the object behind it.
    static const VantrelSettings defaults;
    return InUse() ? *InUse() : defaults;
}

void VantrelSettings::Use(AssetRef<VantrelSettings> settings) {
    if (settings) {
        // A secret too short to be masked in the logs is refused: the layer runs as without it.
        VantrelSettings s = WithDeploymentSecrets(*settings);
        // An empty key counts as accepted, so a missing secret gives no warning. A key of 7
        // characters is one short of the minimum: the logger warns with its name and length, not
        // its value, and the key is cleared here before anything can read it.
        if (!VantrelLogger::AddSecret(s.adMediation.m_mediationSdkKey, "The mediation SDK key"))
            s.adMediation.m_mediationSdkKey.clear();
        if (!VantrelLogger::AddSecret(s.attribution.m_appToken, "The attribution app token"))
            s.attribution.m_appToken.clear();
        // The asset passed in stays as it was loaded; the environment's values exist only in this
        // new copy, which is const from here on.
        settings = std::make_shared<const VantrelSettings>(std::move(s));
    }
    // A null argument skips the block above and empties the slot, which returns Current to the
    // defaults. Secrets registered by earlier calls stay in the logger's list.
    InUse() = std::move(settings);
}

VantrelSettings VantrelSettings::WithDeploymentSecrets(const VantrelSettings& from) {
    VantrelSettings s = from;
    // A variable that is set but empty is treated like an unset one, so it cannot erase a key
    // given in the file.
    if (const char* key = std::getenv("TRAPLINE_MEDIATION_SDK_KEY"); key && *key)
        s.adMediation.m_mediationSdkKey = key;
    if (const char* token = std::getenv("TRAPLINE_ATTRIBUTION_APP_TOKEN"); token && *token)
        s.attribution.m_appToken = token;
    return s;
}

} // namespace tl
