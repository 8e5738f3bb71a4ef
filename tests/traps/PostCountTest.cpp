// How many posts a level may fill: the post-count table goes by level number while the later
// levels draw their scenes from the whole list, so a row may allow more posts than the scene has.
// The level may then fill only the posts it has, and once they carry traps no post rises again.

#include "TrapsWorld.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

using test::TrapsWorld;

TEST(PostCount, ALevelFillsTheSmallerOfItsRowsCountAndThePostsItsSceneHas) {
    // The test level has three posts; data/posts_count.json allows 2, 3, 4 and 5 by level.
    struct Case {
        int level;
        int rowCount;
        int usable;
    };
    for (const Case c : {Case{1, 2, 2}, Case{3, 3, 3}, Case{6, 4, 3}, Case{12, 5, 3}, Case{400, 5, 3}}) {
        SCOPED_TRACE(::testing::Message() << "level " << c.level);
        TrapsWorld w(c.level);
        ASSERT_EQ(w.manager->CurrentPostsCountData().PostCount, c.rowCount);
        EXPECT_EQ(w.manager->UsablePostsCount(), c.usable);

        const char* posts[] = {"Post1", "Post2", "Post3"};
        w.PlaceAtStart(posts[0], 0);
        for (int placed = 1; placed < c.usable; ++placed) {
            EXPECT_FALSE(w.manager->AllPostsEnabledTraps()) << placed << " placed";
            w.t.Frames(60);
            w.states->CallEnemiesWaveCleared();
            w.states->CallTrapTypeSelectionStart();
            w.PickTrap(placed);
            w.t.Frames(60);
            w.TapPost(posts[placed]);
            ASSERT_NE(w.Post(posts[placed]).EnabledTrap(), nullptr) << posts[placed];
        }
        // Every post the level may fill carries a trap: no trap can be offered, and a cleared
        // wave raises no post to wait for.
        EXPECT_TRUE(w.manager->AllPostsEnabledTraps());
        w.t.Frames(60);
        w.states->CallEnemiesWaveCleared();
        w.t.Frames(120);
        for (const char* post : posts) {
            if (!w.Post(post).EnabledTrap()) {
                EXPECT_FALSE(w.Obj(std::string(post) + "/Column").ActiveSelf()) << post;
            }
        }
    }
}

} // namespace
} // namespace tl
