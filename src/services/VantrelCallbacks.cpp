/*
 * Holds the shared subscription lists for ads and passes the launcher's notifications on to
 * VantrelLauncher. The ad lists live in a slot of the current Platform, so they do not depend on a
 * component instance. Launcher subscriptions are tagged with an owner pointer, and the same
 * pointer is needed to remove them.
 */
#include "services/VantrelCallbacks.h"

#include "platform/outside/Platform.h"

#include "services/VantrelLauncher.h"

#include <array>

namespace tl {

namespace {
struct Lists {
    Signal<AdMediationConfiguration> mediationInitialized;
    // One group per ad kind, indexed by the numeric value of AdKind, so those values must stay
    // within 0 to 3.
    std::array<VantrelAdCallbacks, 4> kinds;
};
Lists& L() {
    return Platform::Current().Slot<Lists>();
}
} // namespace

void VantrelCallbacks::OnVantrelInitialized(const void* owner, std::function<void()> handler) {
    VantrelLauncher::m_OnVantrelInitialized().Add(owner, std::move(handler));
}
void VantrelCallbacks::RemoveOnVantrelInitialized(const void* owner) {
    VantrelLauncher::m_OnVantrelInitialized().RemoveAll(owner);
}
void VantrelCallbacks::OnRemoteConfigRecived(const void* owner,
                                             std::function<void(const std::string&, int)> handler) {
    VantrelLauncher::m_OnRemoteConfigRecived().Add(owner, std::move(handler));
}
void VantrelCallbacks::RemoveOnRemoteConfigRecived(const void* owner) {
    VantrelLauncher::m_OnRemoteConfigRecived().RemoveAll(owner);
}

Signal<AdMediationConfiguration>& VantrelCallbacks::OnAdMediationInitialized() {
    return L().mediationInitialized;
}
VantrelAdCallbacks& VantrelCallbacks::Of(AdKind kind) {
    return L().kinds[static_cast<size_t>(kind)];
}
VantrelAdCallbacks& VantrelCallbacks::Interstitial() {
    return Of(AdKind::Interstitial);
}
VantrelAdCallbacks& VantrelCallbacks::Rewarded() {
    return Of(AdKind::Rewarded);
}
VantrelAdCallbacks& VantrelCallbacks::Banner() {
    return Of(AdKind::Banner);
}
VantrelAdCallbacks& VantrelCallbacks::MREC() {
    return Of(AdKind::MREC);
}

void VantrelCallbacks::Reset() {
    // Empties the ad lists and the mediation signal in place. The launcher's two lists are not
    // part of this state.
    L() = Lists{};
}

} // namespace tl
