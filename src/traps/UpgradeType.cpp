/*
 * Looks up an upgrade's name in its EnumNames table, with "Unknown" for unlisted values.
 */
#include "traps/UpgradeType.h"

namespace tl {

const char* UpgradeTypeName(UpgradeType type) {
    for (const auto& [name, value] : EnumNames<UpgradeType>::values)
        if (value == type) return name;
    return "Unknown";
}

} // namespace tl
