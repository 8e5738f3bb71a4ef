#pragma once
// The ad-mediation service: started with an SDK key and a user id, it reports whether consent
// rules apply to the user and serves four kinds of ads, each kind with its own callbacks.
// Interstitial and rewarded ads are loaded, then shown full-screen; banners and MRECs are
// created at a screen anchor, then shown and hidden.

#include "platform/math/Color.h"
#include "platform/outside/Signal.h"

#include <array>
#include <string>

namespace tl {

enum class AdKind { Interstitial = 0, Rewarded = 1, Banner = 2, MREC = 3 };
const char* AdFormatName(AdKind kind);

struct AdInfo {
    std::string adUnitIdentifier;
    std::string format;
    std::string networkName;
    std::string placement;
    double revenue = 0.0;
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

struct AdMediationConfiguration {
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    ConsentDialogState consentDialogState = ConsentDialogState::Unknown;
};
const char* ConsentDialogStateName(AdMediationConfiguration::ConsentDialogState state);

class AdMediationService {
public:
    struct KindCallbacks {
        Signal<std::string, AdInfo> loaded;
        Signal<std::string, AdError> loadFailed;
        Signal<std::string, AdError, AdInfo> displayFailed;
        Signal<std::string, AdInfo> displayed;
        Signal<std::string, AdInfo> clicked;
        Signal<std::string, AdInfo> hidden;
        Signal<std::string, AdInfo> expanded;
        Signal<std::string, AdInfo> collapsed;
        Signal<std::string, AdInfo> revenuePaid;
        Signal<std::string, AdReward, AdInfo> rewardReceived;
    };

    virtual ~AdMediationService() = default;

    // Start-up: key and user id first, then Initialize; `initialized` follows, later.
    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    virtual void SetHasUserConsent(bool consent) = 0;
    virtual void ShowMediationDebugger() = 0;

    // Full-screen kinds (interstitial, rewarded).
    virtual void Load(AdKind kind, const std::string& unit) = 0;
    virtual bool IsReady(AdKind kind, const std::string& unit) const = 0;
    virtual void Show(AdKind kind, const std::string& unit, const std::string& placement) = 0;

    // Anchored kinds (banner, MREC).
    virtual void Create(AdKind kind, const std::string& unit, int position) = 0;
    virtual void SetExtraParameter(AdKind kind, const std::string& unit, const std::string& key,
                                   const std::string& value) = 0;
    virtual void SetBackgroundColor(AdKind kind, const std::string& unit, Color color) = 0;
    virtual void ShowAnchored(AdKind kind, const std::string& unit) = 0;
    virtual void Hide(AdKind kind, const std::string& unit) = 0;

    // Runs what has come due, on the main thread (the layer calls it every frame).
    virtual void Update(double wallSeconds) {}

    Signal<AdMediationConfiguration> initialized;
    KindCallbacks& Callbacks(AdKind kind) { return _callbacks[static_cast<size_t>(kind)]; }

private:
    std::array<KindCallbacks, 4> _callbacks;
};

} // namespace tl
