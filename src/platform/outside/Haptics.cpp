/*
 * Supplies the service that does nothing, so a holder needs no null test.
 */
#include "platform/outside/Haptics.h"

namespace tl {

namespace {
class NoHaptics : public Haptics {
protected:
    void Vibrate(HapticPreset) override {}
};
} // namespace

std::unique_ptr<Haptics> Haptics::None() {
    return std::make_unique<NoHaptics>();
}

} // namespace tl
