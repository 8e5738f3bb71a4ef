// The first window fits the screen it opens on; a remembered one comes back inside the screen.

#include "app/WindowPlacement.h"
#include "platform/storage/PreferenceStore.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

TEST(WindowPlacement, TheFirstWindowIsPortraitAtMostNineTenthsOfTheUsableHeightAndCentred) {
    struct Case {
        ScreenRect usable;
        ScreenRect expected;
    };
    const Case cases[] = {
        {{0, 0, 1366, 768}, {488, 38, 389, 691}},       // a laptop: 691 of 768
        {{0, 27, 1920, 1053}, {693, 80, 533, 947}},     // a panel at the top
        {{1920, 0, 2560, 1440}, {2835, 72, 729, 1296}}, // a second display, right of the first
        {{0, 0, 700, 1600}, {35, 240, 630, 1120}},      // narrow: the width limits it
        {{0, 0, 300, 400}, {15, -40, 270, 480}},        // tiny: never below the minimum
    };
    for (const Case& c : cases) {
        const ScreenRect r = WindowPlacement::First(c.usable);
        EXPECT_EQ(r, c.expected) << c.usable.width << "x" << c.usable.height << " gave " << r.x << "," << r.y
                                 << " " << r.width << "x" << r.height;
        EXPECT_LT(r.width, r.height);
    }
}

TEST(WindowPlacement, ARememberedWindowIsKeptWholeOnTheScreenItOpensOn) {
    const ScreenRect screen{0, 0, 1366, 768};
    struct Case {
        ScreenRect saved;
        ScreenRect expected;
    };
    const Case cases[] = {
        {{100, 50, 400, 700}, {100, 50, 400, 700}},   // fits: as it was
        {{1200, 600, 400, 700}, {966, 68, 400, 700}}, // hanging off the corner: moved in
        {{-500, -20, 400, 700}, {0, 0, 400, 700}},
        {{0, 0, 1080, 1920}, {0, 0, 1080, 768}},  // from a bigger screen: shrunk
        {{10, 10, 100, 100}, {10, 10, 270, 480}}, // below the minimum: grown
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::Restore(c.saved, screen), c.expected);

    test::TestEngine t;
    PreferenceStore& prefs = t.engine.Preferences();
    ScreenRect loaded;
    EXPECT_FALSE(WindowPlacement::Load(prefs, loaded));
    WindowPlacement::Save(prefs, {12, 34, 400, 700});
    ASSERT_TRUE(WindowPlacement::Load(PreferenceStore(t.dataFolder / "preferences.json"), loaded));
    EXPECT_EQ(loaded, (ScreenRect{12, 34, 400, 700}));
}

} // namespace
} // namespace tl
