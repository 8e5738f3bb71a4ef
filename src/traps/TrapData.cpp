/*
 * Maps a catalogue entry's fields for loading and then checks them. Validate stops at the first
 * problem, so an entry with several reports one at a time.
 */
#include "traps/TrapData.h"

#include <fmt/format.h>

namespace tl {

void TrapData::Reflect(TypeBuilder<TrapData>& t) {
    t.Field("Name", &TrapData::Name)
        .Field("TrapSprite", &TrapData::TrapSprite)
        .Field("TrapSpriteBG", &TrapData::TrapSpriteBG)
        .Field("FullyUpgradedSprite", &TrapData::FullyUpgradedSprite)
        .Field("Description", &TrapData::Description)
        .Field("FullUpgrade", &TrapData::FullUpgrade)
        .Field("UnlockLevel", &TrapData::UnlockLevel)
        .Min(0)
        .Field("StarsPrices", &TrapData::StarsPrices)
        .Field("Model", &TrapData::Model)
        .Field("Sound", &TrapData::Sound)
        .Field("SpeedUpgradePreset", &TrapData::SpeedUpgradePreset);
}

bool TrapData::Validate(const TrapData& data, LoadContext& ctx) {
    // The name is checked first because the later messages quote it to identify the trap.
    if (data.Name.empty()) {
        auto k = ctx.Key("Name");
        return ctx.Fail("a trap name that is not empty");
    }
    // The field's own minimum lets 0 through; this narrower test rejects it.
    if (data.UnlockLevel < 1 || data.UnlockLevel > 100) {
        auto k = ctx.Key("UnlockLevel");
        return ctx.Fail(fmt::format("an unlock level from 1 to 100 for trap \"{}\" (got {})", data.Name,
                                    data.UnlockLevel));
    }
    // An empty price list passes. FullUpgradeLevel is then 0, so a trap without stars counts as
    // fully upgraded from shop level 0.
    for (size_t i = 0; i < data.StarsPrices.size(); ++i)
        if (data.StarsPrices[i] < 0) {
            auto k = ctx.Key("StarsPrices");
            auto n = ctx.Index(i);
            return ctx.Fail(fmt::format("a star price of at least 0 for trap \"{}\"", data.Name));
        }
    // A catalogue without posts (the shop's, a card test's) may leave the model out; the posts'
    // check asks for it. One that is named must be there.
    if (!data.Model.empty() && ctx.Assets()) {
        auto k = ctx.Key("Model");
        // A load failure is passed up without a further message from here.
        if (!ctx.Assets()->LoadJson(data.Model, ctx)) return false;
    }
    return true;
}

} // namespace tl
