/*
 * Looks a stage up in the EnumNames table; values not listed there give "Unknown".
 */
#include "core/LevelStages.h"

namespace tl {

const char* StageName(LevelStages stage) {
    for (const auto& [name, value] : EnumNames<LevelStages>::values)
        if (value == stage) return name;
    return "Unknown";
}

} // namespace tl
