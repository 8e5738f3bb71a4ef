#pragma once
// How many posts of a level may carry a trap, for the level numbers in [MinLevel, MaxLevel).

#include "platform/scene/TypeRegistry.h"

namespace tl {

struct PostsCountData {
    int PostCount = 1;
    int MinLevel = 1; // inclusive
    int MaxLevel = 2; // exclusive

    bool Contains(int level) const { return MinLevel <= level && level < MaxLevel; }

    static void Reflect(TypeBuilder<PostsCountData>& t) {
        t.Field("PostCount", &PostsCountData::PostCount)
            .Min(0)
            .Field("MinLevel", &PostsCountData::MinLevel)
            .Min(0)
            .Field("MaxLevel", &PostsCountData::MaxLevel)
            .Min(0);
    }
};

} // namespace tl
