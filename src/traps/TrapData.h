#pragma once
// One entry of the trap catalogue: what the screens show of a trap kind (name, sprites, what it
// does and what its fully upgraded form adds), the level number from which it is offered and the
// money prices of its shop upgrade stars.

#include "platform/scene/TypeRegistry.h"

#include <string>
#include <vector>

namespace tl {

struct TrapData {
    std::string Name;
    std::string TrapSprite; // sprite names of assets/ui/sprites.json
    std::string TrapSpriteBG;
    std::string FullyUpgradedSprite;
    std::string Description;      // one line on its card: what the trap does
    std::string FullUpgrade;      // what buying every star gives, "double bat"
    int UnlockLevel = 1;          // offered on levels whose number is at least this
    std::vector<int> StarsPrices; // entry i: price of shop level i -> i + 1

    // A saved shop level that has reached the number of stars places the fully upgraded form.
    int FullUpgradeLevel() const { return static_cast<int>(StarsPrices.size()); }
    bool IsFullyUpgraded(int shopLevel) const { return shopLevel >= FullUpgradeLevel(); }
    bool IsUnlocked(int levelNumber) const { return levelNumber >= UnlockLevel; }

    static void Reflect(TypeBuilder<TrapData>& t);
    static bool Validate(const TrapData& data, LoadContext& ctx);
};

} // namespace tl
