#include "traps/TrapsDataPreset.h"

#include <fmt/format.h>

namespace tl {

void TrapsDataPreset::Reflect(TypeBuilder<TrapsDataPreset>& t) {
    t.Field("Traps", &TrapsDataPreset::Traps);
}

const TrapData* TrapsDataPreset::Find(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return &Traps[static_cast<size_t>(index)];
}

std::vector<std::string> TrapsDataPreset::Names() const {
    std::vector<std::string> names;
    names.reserve(Traps.size());
    for (const TrapData& d : Traps)
        names.push_back(d.Name);
    return names;
}

bool TrapsDataPreset::Validate(const TrapsDataPreset& preset, LoadContext& ctx) {
    auto k = ctx.Key("Traps");
    // The shop's carousel spaces its cards by 1 / (count - 1): it needs two of them.
    if (preset.Traps.size() < 2)
        return ctx.Fail(
            fmt::format("at least two trap kinds in the catalogue (it has {}; the shop's carousel "
                        "cannot lay out fewer than two cards)",
                        preset.Traps.size()));
    // Level numbers start at 1: a first entry locked there leaves the first offers of the game
    // without any trap card, and the level cannot go on.
    if (preset.Traps.front().UnlockLevel > 1) {
        auto i = ctx.Index(0);
        auto u = ctx.Key("UnlockLevel");
        return ctx.Fail(
            fmt::format("a first trap kind unlocked on level 1 (\"{}\" unlocks on level {}, so no trap "
                        "kind is unlocked on the levels before it)",
                        preset.Traps.front().Name, preset.Traps.front().UnlockLevel));
    }
    for (size_t i = 1; i < preset.Traps.size(); ++i)
        if (preset.Traps[i].UnlockLevel < preset.Traps[i - 1].UnlockLevel) {
            auto n = ctx.Index(i);
            auto u = ctx.Key("UnlockLevel");
            return ctx.Fail(
                fmt::format("trap kinds ordered by unlock level (\"{}\" unlocks on level {}, before \"{}\" "
                            "on level {})",
                            preset.Traps[i].Name, preset.Traps[i].UnlockLevel, preset.Traps[i - 1].Name,
                            preset.Traps[i - 1].UnlockLevel));
        }
    return true;
}

} // namespace tl
