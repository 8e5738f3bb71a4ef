#pragma once
// The trap catalogue: one TrapData per trap kind, ordered by unlock level. A trap kind is named
// everywhere (cards, shop, posts, saved upgrade levels) by its index in `Traps`.

#include "traps/TrapData.h"

#include <string>
#include <vector>

namespace tl {

struct TrapsDataPreset {
    std::vector<TrapData> Traps;

    int Count() const { return static_cast<int>(Traps.size()); }
    // The entry at `index`, or nullptr outside the catalogue.
    const TrapData* Find(int index) const;
    std::vector<std::string> Names() const;

    static void Reflect(TypeBuilder<TrapsDataPreset>& t);
    // Rejects a catalogue of fewer than two kinds (the shop's carousel needs two cards), and one
    // that would leave an offer without trap cards: not ordered by unlock level, or with nothing
    // unlocked on level 1 (then nothing is unlocked on any level below the first unlock level).
    static bool Validate(const TrapsDataPreset& preset, LoadContext& ctx);
};

} // namespace tl
