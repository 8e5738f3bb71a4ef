#include "platform/animation/AnimationClip.h"
#include "platform/math/Euler.h"

#include <gtest/gtest.h>

#include <limits>

namespace tl {
namespace {

TEST(AnimationClip, Vec3KeysInterpolateLinearlyAndHoldTheEnds) {
    const std::vector<Vec3Key> keys = {{0.2f, {0, 0, 0}}, {0.6f, {4, -2, 8}}, {1.0f, {4, 2, 8}}};
    struct Case {
        float time;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {-1.0f, {0, 0, 0}}, {0.2f, {0, 0, 0}}, {0.3f, {1, -0.5f, 2}}, {0.6f, {4, -2, 8}},
        {0.8f, {4, 0, 8}},  {1.0f, {4, 2, 8}}, {5.0f, {4, 2, 8}},
    };
    for (const Case& c : cases) {
        const glm::vec3 v = AnimationClip::SampleVec3(keys, c.time);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-5f) << "time " << c.time << " axis " << i;
    }
    EXPECT_EQ(AnimationClip::SampleVec3({{0.5f, {1, 2, 3}}}, 0.0f), glm::vec3(1, 2, 3));
}

TEST(AnimationClip, ActiveKeysStepAndHold) {
    const std::vector<BoolKey> keys = {{0.25f, false}, {0.5f, true}, {0.75f, false}};
    const std::pair<float, bool> cases[] = {{0.0f, false}, {0.25f, false}, {0.49f, false}, {0.5f, true},
                                            {0.74f, true}, {0.75f, false}, {9.0f, false}};
    for (auto [time, expected] : cases)
        EXPECT_EQ(AnimationClip::SampleBool(keys, time), expected) << time;
}

// A NaN clip time (from a speed of 0 dividing somewhere, or an overflowed length) must not send
// the key search past the last key: it holds the first key.
TEST(AnimationClip, ANaNTimeHoldsTheFirstKeyOfEveryChannel) {
    AnimationTrack track;
    track.position = {{0.0f, {1, 2, 3}}, {1.0f, {4, 5, 6}}};
    track.rotation = {{0.0f, {0, 10, 0}}, {1.0f, {0, 90, 0}}};
    track.active = {{0.0f, false}, {1.0f, true}};
    const AnimationClip clip("A", 1.0f, 30.0f, true, {track}, {});
    NodePose pose;
    clip.Sample(0, std::numeric_limits<float>::quiet_NaN(), pose);
    EXPECT_EQ(pose.position, glm::vec3(1, 2, 3));
    EXPECT_NEAR(glm::dot(pose.rotation, EulerToQuat({0, 10, 0})), 1.0f, 1e-6f);
    EXPECT_FALSE(pose.active);
}

TEST(AnimationClip, RotationSweepsThroughEulerAnglesNotTheShortWay) {
    AnimationTrack spin;
    spin.rotation = {{0.0f, {0, 0, 0}}, {1.0f, {0, 360, 0}}};
    const AnimationClip clip("Spin", 1.0f, 30.0f, true, {spin}, {});
    NodePose pose;
    clip.Sample(0, 0.5f, pose);
    // Half way is a half turn about Y: forward points backwards.
    const glm::vec3 forward = pose.rotation * AXIS_FORWARD;
    EXPECT_NEAR(forward.z, -1.0f, 1e-5f);
    clip.Sample(0, 0.25f, pose);
    EXPECT_NEAR((pose.rotation * AXIS_FORWARD).x, 1.0f, 1e-5f); // positive yaw turns +Z to +X
}

// Rotation sampling takes short cuts for key pairs that hold or turn about one axis; every kind
// of pair must still give what converting the interpolated Euler angles gives.
TEST(AnimationClip, RotationMatchesInterpolatedEulerAnglesForEveryKindOfKeyPair) {
    AnimationTrack track;
    track.rotation = {
        {0.0f, {-30, 20, 5}},   {0.3f, {30, 20, 5}},    // about X only, with Y and Z set
        {0.5f, {30, 200, 5}},   {0.7f, {30, 200, -95}}, // about Y (more than half a turn), about Z
        {0.8f, {30, 200, -95}},                         // holds
        {1.0f, {-40, 10, 35}},                          // about all three
        {1.0f, {0, 0, 0}},      {1.2f, {0, 0, 360}},    // a zero-length span, then a full turn
    };
    const AnimationClip clip("Mixed", 1.2f, 30.0f, false, {track}, {});
    for (int step = -2; step <= 62; ++step) {
        const float time = static_cast<float>(step) * 0.02f;
        const glm::quat expected = EulerToQuat(AnimationClip::SampleVec3(track.rotation, time));
        const glm::quat actual = clip.SampleRotation(0, time);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(actual[i], expected[i], 2e-6f) << "time " << time << " component " << i;
    }
}

// Tracks keep their rotation keys side by side in one clip, and long curves are searched
// instead of walked: every track, short or long, must find its own keys.
TEST(AnimationClip, EveryTrackSamplesItsOwnRotationKeysWhateverTheirNumber) {
    const int counts[] = {2, 16, 17, 40, 3};
    std::vector<AnimationTrack> tracks;
    for (const int count : counts) {
        AnimationTrack track;
        track.path = "Node" + std::to_string(count);
        for (int k = 0; k < count; ++k) {
            const float angle = static_cast<float>((k * 37 + count * 11) % 170) - 85.0f;
            // Alternating between one-axis turns and turns about all three.
            const glm::vec3 euler =
                k % 3 == 2 ? glm::vec3(angle, -angle * 0.5f, 10.0f + angle) : glm::vec3(angle, 15.0f, 10.0f);
            track.rotation.push_back({static_cast<float>(k) / static_cast<float>(count - 1), euler});
        }
        tracks.push_back(track);
    }
    const AnimationClip clip("Long", 1.0f, 30.0f, false, tracks, {});
    for (size_t t = 0; t < tracks.size(); ++t)
        for (int step = -2; step <= 202; ++step) {
            const float time = static_cast<float>(step) * 0.005f;
            const glm::quat expected = EulerToQuat(AnimationClip::SampleVec3(tracks[t].rotation, time));
            const glm::quat actual = clip.SampleRotation(t, time);
            for (int i = 0; i < 4; ++i)
                EXPECT_NEAR(actual[i], expected[i], 2e-6f)
                    << "track " << tracks[t].path << " time " << time << " component " << i;
        }
}

TEST(AnimationClip, SampleLeavesMissingChannelsAlone) {
    AnimationTrack t;
    t.position = {{0.0f, {1, 2, 3}}};
    const AnimationClip clip("Move", 1.0f, 30.0f, false, {t}, {});
    NodePose pose;
    pose.scale = glm::vec3(7.0f);
    pose.active = false;
    clip.Sample(0, 0.0f, pose);
    EXPECT_EQ(pose.position, glm::vec3(1, 2, 3));
    EXPECT_EQ(pose.scale, glm::vec3(7.0f));
    EXPECT_FALSE(pose.active);
    EXPECT_EQ(t.Channels(), CHANNEL_POSITION);
}

TEST(AnimationClip, EventsAreSortedStablyByTime) {
    std::vector<AnimationEvent> events(3);
    events[0].time = 0.5f;
    events[0].method = "B";
    events[1].time = 0.1f;
    events[1].method = "A";
    events[2].time = 0.5f;
    events[2].method = "C";
    const AnimationClip clip("E", 1.0f, 30.0f, false, {}, events);
    ASSERT_EQ(clip.Events().size(), 3u);
    EXPECT_EQ(clip.Events()[0].method, "A");
    EXPECT_EQ(clip.Events()[1].method, "B");
    EXPECT_EQ(clip.Events()[2].method, "C");
}

} // namespace
} // namespace tl
