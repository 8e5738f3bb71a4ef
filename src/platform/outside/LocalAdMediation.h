#pragma once
// The ad-mediation service played locally: it answers start-up after a delay with a consent
// state from its settings, loads ads after a delay (failing where the failure pattern says so),
// and hands a shown full-screen ad to a presenter (the game draws it and calls CloseShownAd).

#include "platform/outside/AdMediationService.h"

#include <functional>
#include <map>
#include <vector>

namespace tl {

struct LocalAdMediationSettings {
    bool consentApplies = true;
    double initDelay = 0.3;     // wall-clock seconds until start-up completes
    double loadDelay = 1.0;     // wall-clock seconds until a requested ad is loaded (or fails)
    std::string failurePattern; // one letter per load, cycled: 'F' fails, anything else loads
    std::string networkName = "LocalNetwork";
    double revenuePerAd = 0.01;
};

class LocalAdMediation : public AdMediationService {
public:
    using Log = std::function<void(const std::string&)>;
    // Presents a shown full-screen ad; without one, showing fails.
    using Presenter = std::function<void(AdKind kind, const AdInfo& info)>;

    LocalAdMediation(LocalAdMediationSettings settings, Log log);
    void SetPresenter(Presenter presenter) { _presenter = std::move(presenter); }

    void SetSdkKey(const std::string& key) override { _hasKey = !key.empty(); }
    void SetUserId(const std::string&) override {}
    void Initialize() override;
    bool IsInitialized() const override { return _initialized; }
    void SetHasUserConsent(bool consent) override;
    void ShowMediationDebugger() override;

    void Load(AdKind kind, const std::string& unit) override;
    bool IsReady(AdKind kind, const std::string& unit) const override;
    void Show(AdKind kind, const std::string& unit, const std::string& placement) override;

    void Create(AdKind kind, const std::string& unit, int position) override;
    void SetExtraParameter(AdKind kind, const std::string& unit, const std::string& key,
                           const std::string& value) override;
    void SetBackgroundColor(AdKind, const std::string&, Color) override {}
    void ShowAnchored(AdKind kind, const std::string& unit) override;
    void Hide(AdKind kind, const std::string& unit) override;

    void Update(double wallSeconds) override;

    // The shown full-screen ad was closed by the player; a rewarded one grants its reward when
    // `watched` is set.
    void CloseShownAd(bool watched);
    bool AnchoredShown(AdKind kind, const std::string& unit) const;

private:
    struct Pending {
        double due;
        std::function<void()> run;
    };
    void Later(double delay, std::function<void()> run);
    AdInfo Info(AdKind kind, const std::string& unit, const std::string& placement = "") const;

    LocalAdMediationSettings _settings;
    Log _log;
    Presenter _presenter;
    std::vector<Pending> _pending;
    std::map<std::pair<AdKind, std::string>, bool> _ready;
    std::map<std::pair<AdKind, std::string>, bool> _anchoredShown;
    size_t _loads = 0;
    double _now = 0.0;
    bool _hasKey = false;
    bool _initialized = false;
    bool _initializing = false;
    bool _showing = false;
    AdKind _shownKind = AdKind::Interstitial;
    AdInfo _shown;
};

} // namespace tl
