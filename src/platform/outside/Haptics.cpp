/*
 * Holds the one haptics service in use, a silent one until Install replaces it.
 */
#include "platform/outside/Haptics.h"

namespace tl {

namespace {
class NoHaptics : public Haptics {
protected:
    void Vibrate(HapticPreset) override {}
};

std::unique_ptr<Haptics>& Slot() {
    static std::unique_ptr<Haptics> service = std::make_unique<NoHaptics>();
    return service;
}
} // namespace

Haptics& Haptics::Current() {
    return *Slot();
}

void Haptics::Install(std::unique_ptr<Haptics> service) {
    // Read first, because the assignment below destroys the old service and its switch with it.
    const bool enabled = Slot()->Enabled();
    Slot() = service ? std::move(service) : std::make_unique<NoHaptics>();
    Slot()->SetEnabled(enabled);
}

} // namespace tl
