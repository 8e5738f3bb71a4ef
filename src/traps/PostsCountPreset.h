#pragma once
// The table of usable post counts by level range. The last matching entry wins; a level that no
// range holds uses the last entry.

#include "traps/PostsCountData.h"

#include <vector>

namespace tl {

struct PostsCountPreset {
    std::vector<PostsCountData> Data;

    // The entry for `level`; the table is never empty once loaded (Validate).
    const PostsCountData& ForLevel(int level) const;

    static void Reflect(TypeBuilder<PostsCountPreset>& t) { t.Field("Data", &PostsCountPreset::Data); }
    static bool Validate(const PostsCountPreset& preset, LoadContext& ctx);
};

} // namespace tl
