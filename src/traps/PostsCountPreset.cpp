/*
 * Picks the post count entry for a level and rejects tables that could not supply a usable one.
 */
#include "traps/PostsCountPreset.h"

#include <fmt/format.h>

namespace tl {

const PostsCountData& PostsCountPreset::ForLevel(int level) const {
    static const PostsCountData fallback;
    if (Data.empty()) return fallback;
    const PostsCountData* found = nullptr;
    for (const PostsCountData& d : Data)
        if (d.Contains(level)) found = &d; // the last matching entry wins
    // With ranges [1, 5) and [3, 8), level 4 gets the second entry, and so does level 20, which
    // matches neither.
    return found ? *found : Data.back();
}

bool PostsCountPreset::Validate(const PostsCountPreset& preset, LoadContext& ctx) {
    auto k = ctx.Key("Data");
    if (preset.Data.empty()) return ctx.Fail("at least one post count entry");
    for (size_t i = 0; i < preset.Data.size(); ++i)
        if (preset.Data[i].PostCount < 1) {
            // Index and key are nested inside "Data", so the failure points at the PostCount of
            // the offending entry.
            auto n = ctx.Index(i);
            auto p = ctx.Key("PostCount");
            return ctx.Fail(fmt::format("a post count of at least 1 (got {})", preset.Data[i].PostCount));
        }
    return true;
}

} // namespace tl
