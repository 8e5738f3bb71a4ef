// The gameplay random source's integer ranges: every draw lies in [min, max), the widest ranges an
// int allows included.

#include "platform/scene/Random.h"

#include <gtest/gtest.h>

#include <climits>

namespace tl {
namespace {

TEST(Random, IntegerDrawsStayInTheirRangeUpToTheWidestAnIntAllows) {
    struct Case {
        int min;
        int maxExclusive;
    };
    const Case cases[] = {
        {0, 10},
        {-5, 5},
        {INT_MIN, INT_MAX},
        {-1, INT_MAX},
        {INT_MIN, 1},
        {INT_MAX - 1, INT_MAX},
        {INT_MIN, INT_MIN + 1},
    };
    for (const Case& c : cases) {
        Random random(7);
        for (int i = 0; i < 2000; ++i) {
            const int v = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(v, c.min) << c.min << " to " << c.maxExclusive;
            ASSERT_LT(v, c.maxExclusive) << c.min << " to " << c.maxExclusive;
        }
    }
}

TEST(Random, AnEmptyRangeGivesItsLowerEndAndTakesNoDraw) {
    Random a(3), b(3);
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(INT_MAX, INT_MIN), INT_MAX);
    EXPECT_EQ(a.Next(), b.Next());
}

} // namespace
} // namespace tl
