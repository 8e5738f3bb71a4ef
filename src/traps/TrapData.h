#pragma once
// One entry of the trap catalogue: what the screens show of a trap kind (name, sprites, what it
// does and what its fully upgraded form adds), the level number from which it is offered, the
// money prices of its shop upgrade stars, and the kind's own assets: its model prefab, its attack
// sound and its speed curve.

#include "platform/scene/AssetCache.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/MinMaxUpgradesPreset.h"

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
    // The model every post carries of this kind ("prefabs/traps/saw.json"); tools/make_trap_kinds.py
    // writes the posts' list of models from these.
    std::string Model;
    std::string Sound; // the sound bank's name of its attack, "attack_saw"; none: silent
    // Turns a speed upgrade level into the kind's multiplier; none: 1 at every level.
    AssetRef<MinMaxUpgradesPreset> SpeedUpgradePreset;

    // A saved shop level that has reached the number of stars places the fully upgraded form.
    int FullUpgradeLevel() const { return static_cast<int>(StarsPrices.size()); }
    bool IsFullyUpgraded(int shopLevel) const { return shopLevel >= FullUpgradeLevel(); }
    bool IsUnlocked(int levelNumber) const { return levelNumber >= UnlockLevel; }

    static void Reflect(TypeBuilder<TrapData>& t);
    static bool Validate(const TrapData& data, LoadContext& ctx);
};

} // namespace tl
