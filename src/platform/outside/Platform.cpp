/*
 * Keeps the chain of live platforms behind g_installed, and the services and typed slots each one
 * owns. The constructor links a platform in as the newest; the destructor unlinks it only after
 * its slots are destroyed, so it is still installed while they go.
 */
#include "platform/outside/Platform.h"

#include "platform/log/Log.h"
#include "platform/math/LiveChain.h"

#include <cstdlib>

namespace tl {

namespace {
Platform* g_installed = nullptr;
} // namespace

Platform::Platform() : _audio(Audio::Silent()), _haptics(Haptics::None()) {
    LinkNewest(g_installed, *this, &Platform::_previous);
}

Platform::~Platform() {
    // The slots first, newest first: a service's state may still speak to the services.
    for (auto it = _slots.rbegin(); it != _slots.rend(); ++it)
        it->destroy(it->value);
    _slots.clear();
    Unlink(g_installed, *this, &Platform::_previous);
}

Platform& Platform::Current() {
    if (!g_installed) {
        Log::Error("no platform is installed: a run makes one before it starts its engine");
        std::abort();
    }
    return *g_installed;
}

Platform* Platform::Installed() {
    return g_installed;
}

void Platform::InstallAudio(std::unique_ptr<Audio> service) {
    // A null request becomes the silent service, which keeps _audio non-null.
    _audio = Audio::Replace(std::move(_audio), service ? std::move(service) : Audio::Silent());
}

void Platform::InstallHaptics(std::unique_ptr<Haptics> service) {
    // Read first, because the switch lives in the old service and goes with it.
    const bool enabled = _haptics->Enabled();
    _haptics = service ? std::move(service) : Haptics::None();
    _haptics->SetEnabled(enabled);
}

DeviceInfo& Platform::Device() {
    if (!_device) _device = std::make_unique<DeviceInfo>(DeviceInfo::FromSystem());
    return *_device;
}

// Compares key addresses; nullptr tells Slot to make the value and Keep it.
void* Platform::Find(const void* key) const {
    for (const Held& h : _slots)
        if (h.key == key) return h.value;
    return nullptr;
}

void Platform::Keep(const void* key, void* value, void (*destroy)(void*)) {
    // Appended in order of making, which the destructor's reverse walk relies on.
    _slots.push_back({key, value, destroy});
}

} // namespace tl
