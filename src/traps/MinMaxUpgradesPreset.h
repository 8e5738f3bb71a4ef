#pragma once
// The tuning of one upgrade curve: a multiplier that moves by `StepPerLevel` per upgrade level
// from 1 and is clamped to [`MinValue`, `MaxValue`]. Both bounds are at most tenfold and a step
// at most 1.

#include "platform/scene/TypeRegistry.h"

namespace tl {

struct MinMaxUpgradesPreset {
    static constexpr double MAX_MULTIPLIER = 10.0;

    float MinValue = 1.0f;
    float MaxValue = 1.0f;
    float StepPerLevel = 0.0f;

    // Below MinValue gives MinValue, otherwise above MaxValue gives MaxValue.
    float Clamp(float value) const;
    float Growing(int level) const { return Clamp(1.0f + StepPerLevel * static_cast<float>(level)); }
    float Shrinking(int level) const { return Clamp(1.0f - StepPerLevel * static_cast<float>(level)); }

    static void Reflect(TypeBuilder<MinMaxUpgradesPreset>& t);
    static bool Validate(const MinMaxUpgradesPreset& preset, LoadContext& ctx);
};

} // namespace tl
