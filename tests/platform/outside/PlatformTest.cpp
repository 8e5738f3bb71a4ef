// The platform object: installed for its lifetime whatever order platforms go in, and each one
// keeps its own services and slots.

#include "platform/outside/Platform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tl {
namespace {

TEST(Platform, TheNewestLiveOneIsCurrentWhateverOrderTheyGoIn) {
    // Three platforms made in order, then ended in the order given; after each end, the one
    // expected to be current (an index, or -1 for none).
    struct Case {
        std::vector<int> endOrder;
        std::vector<int> currentAfter;
    };
    const Case cases[] = {
        {{2, 1, 0}, {1, 0, -1}}, // nested: each end brings back the one before
        {{1, 2, 0}, {2, 0, -1}}, // a middle one goes first: the newest stays current
        {{0, 1, 2}, {2, 2, -1}}, // the oldest goes first
        {{0, 2, 1}, {2, 1, -1}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Platform::Installed(), nullptr);
        std::unique_ptr<Platform> made[3];
        for (auto& p : made) {
            p = std::make_unique<Platform>();
            EXPECT_EQ(&Platform::Current(), p.get());
        }
        Platform* raw[3] = {made[0].get(), made[1].get(), made[2].get()};
        for (size_t i = 0; i < c.endOrder.size(); ++i) {
            made[c.endOrder[i]].reset();
            const int want = c.currentAfter[i];
            EXPECT_EQ(Platform::Installed(), want < 0 ? nullptr : raw[want])
                << "after ending " << c.endOrder[i];
        }
    }
}

struct Counter {
    int value = 0;
};
struct Named {
    std::string name = "unset";
};

TEST(Platform, TwoPlatformsShareNoServiceOrSlot) {
    Platform first;
    first.Slot<Counter>().value = 7;
    first.Slot<Named>().name = "first";
    first.Console().Run("help");
    first.Links().OpenLink("https://example.org/a");
    first.Device().screenWidth = 1234;
    first.GetHaptics().SetEnabled(false);
    first.GetAudio().Add({"tap", "", SoundGroup::Game});

    Platform second;
    EXPECT_EQ(second.Slot<Counter>().value, 0);
    EXPECT_EQ(second.Slot<Named>().name, "unset");
    EXPECT_TRUE(second.Console().History().empty());
    EXPECT_EQ(second.Links().LastLink(), "");
    EXPECT_EQ(second.Device().screenWidth, 0);
    EXPECT_TRUE(second.GetHaptics().Enabled());
    EXPECT_EQ(second.GetAudio().Find("tap"), NO_SOUND);

    // And the first still has what it was given.
    EXPECT_EQ(first.Slot<Counter>().value, 7);
    EXPECT_EQ(first.Slot<Named>().name, "first");
    EXPECT_EQ(first.Links().LastLink(), "https://example.org/a");
    EXPECT_NE(first.GetAudio().Find("tap"), NO_SOUND);
}

// Records, in a list that outlives the platform, when it goes.
std::vector<std::string>* g_ended = nullptr;
struct EndsFirst {
    ~EndsFirst() { g_ended->push_back("first made"); }
};
struct EndsSecond {
    ~EndsSecond() { g_ended->push_back("second made"); }
};

TEST(Platform, SlotsGoWithThePlatformNewestFirst) {
    std::vector<std::string> ended;
    g_ended = &ended;
    {
        Platform p;
        p.Slot<EndsFirst>();
        p.Slot<EndsSecond>();
        p.Slot<EndsFirst>(); // the same slot again: nothing new is made
        EXPECT_TRUE(ended.empty());
    }
    EXPECT_EQ(ended, (std::vector<std::string>{"second made", "first made"}));
    g_ended = nullptr;
}

TEST(Platform, InstalledAudioTakesTheBankTheSwitchesAndTheMusic) {
    Platform p;
    Audio& silent = p.GetAudio();
    silent.Add({"tap", "", SoundGroup::Game});
    const SoundId loop = silent.Add({"loop", "", SoundGroup::Music});
    silent.SetSoundEnabled(false);
    silent.PlayMusic(loop);
    silent.SetGamePaused(true);

    auto fake = std::make_unique<RecordingAudio>();
    RecordingAudio* recording = fake.get();
    p.InstallAudio(std::move(fake));
    EXPECT_EQ(&p.GetAudio(), recording);
    EXPECT_EQ(recording->Find("tap"), 0);
    EXPECT_FALSE(recording->SoundEnabled());
    EXPECT_TRUE(recording->gamePaused);
    EXPECT_EQ(recording->music, "loop");

    p.InstallAudio(nullptr); // back to silence, keeping the bank
    EXPECT_NE(&p.GetAudio(), nullptr);
    EXPECT_EQ(p.GetAudio().Find("loop"), 1);
    EXPECT_EQ(p.GetAudio().WantedMusic(), loop);
}

} // namespace
} // namespace tl
