/*
 * Simulates an ad network on a queue of delayed actions. Initialize, Load and Create queue an
 * action through Later, and nothing queued happens until Update runs what is due, which raises the
 * callbacks. A loaded ad stays marked in _ready until Show uses it up, and the shown ad blocks
 * others until CloseShownAd. Anchored ads take a separate path that keeps only a shown flag.
 */
#include "platform/outside/LocalAdMediation.h"

namespace tl {

const char* AdFormatName(AdKind kind) {
    switch (kind) {
    case AdKind::Interstitial:
        return "INTER";
    case AdKind::Rewarded:
        return "REWARDED";
    case AdKind::Banner:
        return "BANNER";
    case AdKind::MREC:
        return "MREC";
    }
    return "";
}

const char* ConsentDialogStateName(AdMediationConfiguration::ConsentDialogState state) {
    switch (state) {
    case AdMediationConfiguration::ConsentDialogState::Applies:
        return "Applies";
    case AdMediationConfiguration::ConsentDialogState::DoesNotApply:
        return "DoesNotApply";
    default:
        return "Unknown";
    }
}

LocalAdMediation::LocalAdMediation(LocalAdMediationSettings settings, Log log)
    : _settings(std::move(settings)), _log(std::move(log)) {}

void LocalAdMediation::Later(double delay, std::function<void()> run) {
    // Delays count from the time of the last Update: with _now at 5.0 and a delay of 1.0, the
    // action runs in the first Update at or after 6.0.
    _pending.push_back({_now + delay, std::move(run)});
}

void LocalAdMediation::Update(double wallSeconds) {
    _now = wallSeconds;
    // Due actions may schedule more; those wait for a later update.
    std::vector<Pending> due;
    // The index stays put after an erase, since the next entry has moved into its place. Due
    // actions are moved out before they run because one that calls Later may reallocate _pending.
    // They run in the order queued, not by due time.
    for (size_t i = 0; i < _pending.size();)
        if (_pending[i].due <= _now) {
            due.push_back(std::move(_pending[i]));
            _pending.erase(_pending.begin() + long(i));
        } else {
            ++i;
        }
    for (Pending& p : due)
        p.run();
}

void LocalAdMediation::Initialize() {
    // A call during or after start-up does nothing, so initialized is raised only once.
    if (_initialized || _initializing) return;
    _initializing = true;
    _log(_hasKey ? "local ad mediation: starting" : "local ad mediation: starting without an SDK key");
    Later(_settings.initDelay, [this] {
        // Both flags change before the event, so a handler that asks IsInitialized gets true.
        _initializing = false;
        _initialized = true;
        AdMediationConfiguration config;
        config.consentDialogState = _settings.consentApplies
                                        ? AdMediationConfiguration::ConsentDialogState::Applies
                                        : AdMediationConfiguration::ConsentDialogState::DoesNotApply;
        initialized.Raise(config);
    });
}

void LocalAdMediation::SetHasUserConsent(bool consent) {
    _log(std::string("local ad mediation: user consent ") + (consent ? "given" : "not given"));
}

void LocalAdMediation::ShowMediationDebugger() {
    _log("local ad mediation: mediation debugger (nothing to debug locally)");
}

AdInfo LocalAdMediation::Info(AdKind kind, const std::string& unit, const std::string& placement) const {
    AdInfo info;
    info.adUnitIdentifier = unit;
    info.format = AdFormatName(kind);
    info.networkName = _settings.networkName;
    info.placement = placement;
    info.revenue = _settings.revenuePerAd;
    return info;
}

void LocalAdMediation::Load(AdKind kind, const std::string& unit) {
    // The outcome is fixed at the request, so it follows request order: with "LF", loads 0 and 2
    // succeed and load 1 fails. The empty test comes first to avoid a modulo by zero.
    const bool fails = !_settings.failurePattern.empty() &&
                       _settings.failurePattern[_loads % _settings.failurePattern.size()] == 'F';
    ++_loads;
    Later(_settings.loadDelay, [this, kind, unit, fails] {
        if (fails) {
            Callbacks(kind).loadFailed.Raise(unit, AdError{204, "no fill"});
            return;
        }
        _ready[{kind, unit}] = true;
        Callbacks(kind).loaded.Raise(unit, Info(kind, unit));
    });
}

bool LocalAdMediation::IsReady(AdKind kind, const std::string& unit) const {
    auto it = _ready.find({kind, unit});
    return it != _ready.end() && it->second;
}

void LocalAdMediation::Show(AdKind kind, const std::string& unit, const std::string& placement) {
    const AdInfo info = Info(kind, unit, placement);
    // A refused show leaves _ready alone, so a loaded ad can still be shown later.
    if (!IsReady(kind, unit) || _showing || !_presenter) {
        Callbacks(kind).displayFailed.Raise(unit, AdError{-1, "not ready"}, info);
        return;
    }
    _ready[{kind, unit}] = false;
    _showing = true;
    _shownKind = kind;
    _shown = info;
    _presenter(kind, info);
    Callbacks(kind).displayed.Raise(unit, info);
    Callbacks(kind).revenuePaid.Raise(unit, info);
}

void LocalAdMediation::CloseShownAd(bool watched) {
    if (!_showing) return;
    // Cleared first, so a second close returns above and grants no second reward.
    _showing = false;
    KindCallbacks& c = Callbacks(_shownKind);
    // The reward is raised before hidden, and hidden follows whether or not the ad was watched.
    if (_shownKind == AdKind::Rewarded && watched)
        c.rewardReceived.Raise(_shown.adUnitIdentifier, AdReward{"reward", 1}, _shown);
    c.hidden.Raise(_shown.adUnitIdentifier, _shown);
}

void LocalAdMediation::Create(AdKind kind, const std::string& unit, int position) {
    _log("local ad mediation: " + std::string(AdFormatName(kind)) + " " + unit + " created at position " +
         std::to_string(position));
    // Neither reads the failure pattern nor advances _loads, so creating an ad does not shift
    // which later Load calls fail.
    Later(_settings.loadDelay, [this, kind, unit] { Callbacks(kind).loaded.Raise(unit, Info(kind, unit)); });
}

void LocalAdMediation::SetExtraParameter(AdKind kind, const std::string& unit, const std::string& key,
                                         const std::string& value) {
    _log("local ad mediation: " + std::string(AdFormatName(kind)) + " " + unit + " " + key + " = " + value);
}

void LocalAdMediation::ShowAnchored(AdKind kind, const std::string& unit) {
    _anchoredShown[{kind, unit}] = true;
    _log("local ad mediation: " + std::string(AdFormatName(kind)) + " " + unit + " shown");
}

void LocalAdMediation::Hide(AdKind kind, const std::string& unit) {
    _anchoredShown[{kind, unit}] = false;
    _log("local ad mediation: " + std::string(AdFormatName(kind)) + " " + unit + " hidden");
}

bool LocalAdMediation::AnchoredShown(AdKind kind, const std::string& unit) const {
    // A unit never shown or hidden has no entry and counts as not shown.
    auto it = _anchoredShown.find({kind, unit});
    return it != _anchoredShown.end() && it->second;
}

} // namespace tl
