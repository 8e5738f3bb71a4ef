/*
 * Loads, checks and clamps an upgrade curve. With MinValue 0.5 and StepPerLevel 0.2, Shrinking(4)
 * computes 1 - 0.8 = 0.2 and Clamp lifts it to 0.5.
 */
#include "traps/MinMaxUpgradesPreset.h"

#include <fmt/format.h>

namespace tl {

void MinMaxUpgradesPreset::Reflect(TypeBuilder<MinMaxUpgradesPreset>& t) {
    // A multiplier past tenfold would make animations and waits meaningless (and loops endless).
    t.Field("MinValue", &MinMaxUpgradesPreset::MinValue)
        .Range(0, MAX_MULTIPLIER)
        .Field("MaxValue", &MinMaxUpgradesPreset::MaxValue)
        .Range(0, MAX_MULTIPLIER)
        .Field("StepPerLevel", &MinMaxUpgradesPreset::StepPerLevel)
        .Range(0, 1);
}

float MinMaxUpgradesPreset::Clamp(float value) const {
    if (value < MinValue) return MinValue;
    if (value > MaxValue) return MaxValue;
    return value;
}

bool MinMaxUpgradesPreset::Validate(const MinMaxUpgradesPreset& preset, LoadContext& ctx) {
    if (preset.MinValue > preset.MaxValue) {
        auto k = ctx.Key("MaxValue");
        return ctx.Fail(fmt::format("a MaxValue of at least MinValue {}", preset.MinValue));
    }
    // The field ranges accept 0, so this is the test that rejects it. Once MinValue is above 0,
    // every clamped multiplier is too, however far a shrinking curve would fall.
    if (preset.MinValue <= 0.0f) {
        auto k = ctx.Key("MinValue");
        return ctx.Fail("a MinValue above 0 (the multiplier scales sizes and waits)");
    }
    return true;
}

} // namespace tl
