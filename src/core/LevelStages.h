/*
 * Defines the two level enums and the table that pairs each stage with its text, which StageName
 * searches.
 */
#pragma once
// The stages of a level and the outcomes reported to the analytics hook.

#include "platform/scene/FieldIO.h"

#include <array>
#include <cstdint>
#include <utility>

namespace tl {

enum class LevelStages : int32_t {
    Start = 0,
    TrapTypeSelection = 1,
    TrapPostSelection = 2,
    EnemiesWave = 3,
    Endgame = 4,
};

enum class LevelFinishedResult : int32_t { win = 0, lose = 1, manual_restart = 2 };

const char* StageName(LevelStages stage);

// A new stage needs a row here and a larger array size; without the row StageName returns
// "Unknown" for it.
template <> struct EnumNames<LevelStages> {
    static constexpr std::array<std::pair<const char*, LevelStages>, 5> values{{
        {"Start", LevelStages::Start},
        {"TrapTypeSelection", LevelStages::TrapTypeSelection},
        {"TrapPostSelection", LevelStages::TrapPostSelection},
        {"EnemiesWave", LevelStages::EnemiesWave},
        {"Endgame", LevelStages::Endgame},
    }};
};

} // namespace tl
