// The guards on states the loader rules out: a failed check returns at once, and logs one error
// for that place in the code, naming the object's path and the reason.

#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>

namespace tl {
namespace {

struct Poker : Component {
    Ref<SceneObject> target;
    int pokes = 0;
    void Poke() {
        TL_CHECK(target, "no target to poke");
        ++pokes;
    }
    int Reach() const {
        TL_CHECK_RETURN(target, -1, "no target to reach");
        return 1;
    }
};

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(Check, AFailedCheckReturnsAndLogsOncePerPlaceWithThePathAndTheReason) {
    test::TestEngine t;
    ASSERT_LE(Log::Level(), LogLevel::Error);
    SceneObject& parent = t.scene().CreateObject("Level");
    SceneObject& hand = t.scene().CreateObject("Hand", &parent);
    Poker& poker = hand.Add<Poker>();
    testing::internal::CaptureStderr();
    poker.Poke();
    poker.Poke();
    EXPECT_EQ(poker.Reach(), -1);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(poker.pokes, 0);
    EXPECT_EQ(Count(log, "no target to poke"), 1u) << log;
    EXPECT_EQ(Count(log, "Level/Hand (a component): no target to poke ("), 1u) << log;
    EXPECT_EQ(Count(log, "Level/Hand (a component): no target to reach ("), 1u) << log;

    poker.target = &t.scene().CreateObject("Target");
    poker.Poke();
    EXPECT_EQ(poker.pokes, 1);
    EXPECT_EQ(poker.Reach(), 1);
}

} // namespace
} // namespace tl
