// A float given to a method that takes an int (from a data file's callback, or an animation
// event) is truncated and held at the int's limits, never converted out of range.

#include "platform/scene/CallbackList.h"
#include "platform/scene/TypeRegistry.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace tl {
namespace {

struct Counter : Component {
    int got = 0;
    void Take(int n) { got = n; }
    static void Reflect(TypeBuilder<Counter>& t) { t.Method("Take", &Counter::Take); }
};

TEST(MethodArg, AFloatForAnIntMethodIsHeldWithinTheIntRange) {
    TypeRegistry::Global().FindOrAdd<Counter>("Counter");
    test::TestEngine t;
    Counter& c = t.scene().CreateObject("C").Add<Counter>();
    struct Case {
        MethodArg arg;
        int got;
    };
    const Case cases[] = {
        {MethodArg(2.9f), 2},
        {MethodArg(-2.9f), -2},
        {MethodArg(1e30f), INT_MAX},
        {MethodArg(-1e30f), INT_MIN},
        {MethodArg(2147483648.0f), INT_MAX},
        {MethodArg(std::nanf("")), 0},
        {MethodArg(7), 7},
    };
    for (const Case& k : cases) {
        c.got = -1;
        ASSERT_TRUE(InvokeMethodOn(c.Object(), "Take", k.arg));
        EXPECT_EQ(c.got, k.got) << (std::holds_alternative<float>(k.arg) ? std::get<float>(k.arg) : 0.0f);
    }
}

} // namespace
} // namespace tl
