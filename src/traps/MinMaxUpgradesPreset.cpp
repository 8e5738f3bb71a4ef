/*
 * Clamps upgrade multipliers to the authored range and rejects unusable ranges at load.
 */
#include "traps/MinMaxUpgradesPreset.h"

#include <fmt/format.h>

namespace tl {

void MinMaxUpgradesPreset::Reflect(TypeBuilder<MinMaxUpgradesPreset>& t) {
    t.Field("MinValue", &MinMaxUpgradesPreset::MinValue)
        .Field("MaxValue", &MinMaxUpgradesPreset::MaxValue)
        .Field("StepPerLevel", &MinMaxUpgradesPreset::StepPerLevel);
}

// With a step of 0.1 and a maximum of 1.5, Growing(7) computes 1.7 and gets 1.5 back.
float MinMaxUpgradesPreset::Clamp(float value) const {
    if (value < MinValue) return MinValue;
    if (value > MaxValue) return MaxValue;
    return value;
}

bool MinMaxUpgradesPreset::Validate(const MinMaxUpgradesPreset& preset, LoadContext& ctx) {
    if (preset.MinValue > preset.MaxValue) {
        // k is a named local so that it lives until Fail has returned; the same holds for the key
        // below.
        auto k = ctx.Key("MaxValue");
        return ctx.Fail(fmt::format("a MaxValue of at least MinValue {}", preset.MinValue));
    }
    if (preset.MinValue <= 0.0f) {
        auto k = ctx.Key("MinValue");
        return ctx.Fail("a MinValue above 0 (the multiplier scales sizes and waits)");
    }
    return true;
}

} // namespace tl
