// The current engine: the newest live one, whatever order engines go in.

#include "platform/scene/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tl {
namespace {

TEST(EngineCurrent, TheNewestLiveOneIsCurrentWhateverOrderTheyGoIn) {
    // Three engines made in order, then ended in the order given; after each end, the one
    // expected to be current (an index, or -1 for none).
    struct Case {
        std::vector<int> endOrder;
        std::vector<int> currentAfter;
    };
    const Case cases[] = {
        {{2, 1, 0}, {1, 0, -1}}, // nested: each end brings back the one before
        {{1, 2, 0}, {2, 0, -1}}, // a middle one goes first: the one before it comes back later
        {{0, 1, 2}, {2, 2, -1}}, // the oldest goes first
        {{0, 2, 1}, {2, 1, -1}}, {{1, 0, 2}, {2, 2, -1}}, // both older ones go while the newest runs
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Engine::Current(), nullptr);
        std::unique_ptr<Engine> made[3];
        for (uint64_t i = 0; i < 3; ++i) {
            EngineSettings settings;
            settings.seed = i + 1;
            made[i] = std::make_unique<Engine>(settings);
            EXPECT_EQ(Engine::Current(), made[i].get());
        }
        const Engine* raw[3] = {made[0].get(), made[1].get(), made[2].get()};
        for (size_t i = 0; i < c.endOrder.size(); ++i) {
            made[c.endOrder[i]].reset();
            const int want = c.currentAfter[i];
            Engine* current = Engine::Current();
            ASSERT_EQ(current, want < 0 ? nullptr : raw[want]) << "after ending " << c.endOrder[i];
            // The current one is live and usable.
            if (current) current->Frame(1.0f / 60.0f);
        }
    }
}

} // namespace
} // namespace tl
