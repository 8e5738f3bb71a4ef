// Every trap kind on the arsenal level's real posts, through real frames with real stickmen: each
// kills with its own verb in both forms and at every game speed; the tesla's chain and the rails
// are checked in the same level.

#include "ArsenalWorld.h"
#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "traps/BezierCurve.h"
#include "traps/TrapPostRails.h"
#include "traps/kinds/TeslaDischargeController.h"
#include "traps/kinds/TeslaTrap.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <glm/gtc/quaternion.hpp>

#include <set>

namespace tl {
namespace {

struct KindCase {
    int index;
    const char* name;
    const char* verb;
    const char* post; // a post its attack reaches the track from
};

const KindCase KINDS[] = {
    {0, "Baseball Bat", "push", "Post3"}, {1, "Flamethrower", "burn", "Post3"},
    {2, "Lazer Gun", "slice", "Post3"},   {3, "Bubble Gun", "push", "Post3"},
    {4, "Poo", "push", "Post3"},          {5, "Glove", "push", "Post3"},
    {6, "Hammer", "push", "Post3"},       {7, "Saw", "slice", "Post3"},
    {8, "Tesla", "burn", "Post3"},        {9, "Superman", "burn", "Post3"},
};

TEST(Arsenal, EveryKindKillsWithItsVerbInBothFormsAtEveryGameSpeed) {
    for (const KindCase& k : KINDS)
        for (bool upgraded : {false, true})
            for (float speed : {0.5f, 1.0f, 2.0f}) {
                SCOPED_TRACE(std::string(k.name) + (upgraded ? " upgraded" : "") + " x" +
                             std::to_string(speed));
                test::ArsenalWorld w;
                w.Post(k.post).EnableTrap(k.index, upgraded);
                w.StartWave(speed);
                // Forty game seconds: the first stickmen reach the post within a few.
                const bool killed = w.RunUntil([&] { return !w.Kills(k.name).empty(); },
                                               static_cast<int>(40.0f * 60.0f / speed));
                ASSERT_TRUE(killed);
                for (const Json& kill : w.Kills(k.name))
                    EXPECT_EQ(kill["verb"], k.verb);
                EXPECT_EQ(w.Post(k.post).EnabledTrap()->IsFullyUpgraded(), upgraded);
            }
}

// Each kind on a post the stickmen pass sounds its own attack when it strikes: the shot, the
// punch, the swing, the discharge, the sweep, the saw's spin-up.
TEST(Arsenal, EveryKindSoundsItsAttack) {
    const char* const SOUNDS[] = {"attack_baseball_bat", "attack_flamethrower", "attack_lazer_gun",
                                  "attack_bubble_gun",   "attack_poo",          "attack_glove",
                                  "attack_hammer",       "attack_saw",          "attack_tesla",
                                  "attack_superman"};
    static_assert(std::size(SOUNDS) == std::size(KINDS));
    for (const KindCase& k : KINDS) {
        SCOPED_TRACE(k.name);
        test::ArsenalWorld w;
        auto fake = std::make_unique<RecordingAudio>();
        RecordingAudio* audio = fake.get();
        w.t.platform.InstallAudio(std::move(fake));
        audio->SetSoundEnabled(true);
        w.Post(k.post).EnableTrap(k.index, false);
        w.StartWave();
        const std::string sound = SOUNDS[k.index];
        const auto played = [&] {
            return std::find(audio->played.begin(), audio->played.end(), sound) != audio->played.end();
        };
        EXPECT_TRUE(w.RunUntil(played, 60 * 40)) << sound;
        for (const std::string& other : audio->played) {
            if (other.rfind("attack_", 0) == 0) {
                EXPECT_EQ(other, sound) << "only the kind on the post attacks";
            }
        }
    }
}

// One discharge burns the stickman nearest the coil, then jumps on at 0.1 s intervals; the coil
// then recharges for 2 s before it can strike again.
TEST(Arsenal, TheTeslaChainJumpsFromHeadToHeadThenRecharges) {
    test::ArsenalWorld w;
    w.Post("Post3").EnableTrap(8, false);
    w.StartWave();
    auto& tesla = *w.Post("Post3").EnabledTrap();
    auto& coil = static_cast<TeslaTrap&>(tesla).Controller();
    ASSERT_TRUE(w.RunUntil([&] { return !w.Kills("Tesla").empty(); }, 60 * 40));
    EXPECT_EQ(coil.ChainLength(), 4);
    EXPECT_FLOAT_EQ(coil.ChainRadius(), 3.0f);
    const int first = w.Kills("Tesla").front()["frame"];
    w.t.Frames(60);
    std::vector<int> frames;
    for (const Json& kill : w.Kills("Tesla"))
        frames.push_back(kill["frame"]);
    ASSERT_GE(frames.size(), 2u); // the crowd is dense enough for at least one jump
    ASSERT_LE(frames.size(), 5u); // at most 1 + 4 within the first second: the recharge holds the rest
    for (size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 6) << i; // 0.1 s between jumps (6 frames)
        EXPECT_LE(frames[i] - frames[i - 1], 7) << i;
    }
    // Nothing more until the recharge is over (2 s after the discharge).
    w.RunUntil([&] { return w.t.engine.Events().Recorded().back()["frame"] >= first + 110; }, 60);
    for (const Json& kill : w.Kills("Tesla"))
        EXPECT_TRUE(kill["frame"] < first + 60 || kill["frame"] >= first + 119);
}

// The head a jump starts from belongs to a stickman: once that one has left the game (switched
// off to its pool, maybe to come back as a new one) the chain has no start and breaks.
TEST(Arsenal, TheTeslaForgetsTheAimPointOfAStickmanThatLeft) {
    test::ArsenalWorld w;
    w.Post("Post3").EnableTrap(8, false);
    w.StartWave();
    TeslaDischargeController& coil = static_cast<TeslaTrap&>(*w.Post("Post3").EnabledTrap()).Controller();
    ASSERT_TRUE(w.RunUntil([&] { return !coil.HittedEnemies().empty(); }, 60 * 40));
    ASSERT_NE(coil.PreviousAimPoint(), nullptr);
    SceneObject* last = coil.HittedEnemies().back().Get();
    ASSERT_NE(last, nullptr);
    last->SetActive(false);
    EXPECT_EQ(coil.PreviousAimPoint(), nullptr);
    const size_t struck = coil.HittedEnemies().size();
    w.t.Frames(30);
    EXPECT_EQ(coil.HittedEnemies().size(), struck); // no jump from a head that is gone
}

TEST(Arsenal, TheFullyUpgradedTeslaJumpsTwiceMore) {
    test::ArsenalWorld w;
    w.Post("Post3").EnableTrap(8, true);
    w.t.Frames(40);
    EXPECT_EQ(static_cast<TeslaTrap&>(*w.Post("Post3").EnabledTrap()).Controller().ChainLength(), 6);
}

// Post9 travels back and forth, Post10 laps a closed rail; a trap that asks for it (the lazer gun)
// also swings its post, one that does not (the tesla) keeps the post's turn.
TEST(Arsenal, RailedPostsTravelLoopingAndBackAndForthAndSwingWhenTheTrapAsks) {
    test::ArsenalWorld w;
    TrapPost& pingPong = w.Post("Post9");
    TrapPost& loop = w.Post("Post10");
    ASSERT_NE(pingPong.Rails(), nullptr);
    ASSERT_NE(loop.Rails(), nullptr);
    EXPECT_EQ(pingPong.Rails()->MoveType(), RailsMoveType::PingPong);
    EXPECT_EQ(loop.Rails()->MoveType(), RailsMoveType::Loop);
    const glm::quat loopTurn = loop.GetTransform().LocalRotation();
    const glm::vec3 start = pingPong.GetTransform().Position();
    const glm::quat pingTurn = pingPong.GetTransform().LocalRotation();
    pingPong.EnableTrap(2, false); // the lazer gun swings its post
    loop.EnableTrap(8, false);     // the tesla does not
    w.StartWave(1.0f, false);      // no stickmen: no kill quota freezes the game
    float maxPing = 0.0f, minPingAfterMax = 1.0f, maxLoop = 0.0f;
    bool loopWrapped = false, swung = false;
    float previousLoop = 0.0f;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        w.Frame();
        const float p = pingPong.Rails()->PathStep();
        if (p > maxPing) maxPing = p;
        if (maxPing >= 1.0f) minPingAfterMax = std::min(minPingAfterMax, p);
        const float l = loop.Rails()->PathStep();
        if (l < previousLoop - 0.5f) loopWrapped = true;
        previousLoop = l;
        maxLoop = std::max(maxLoop, l);
        swung = swung || pingPong.GetTransform().LocalRotation() != pingTurn;
        // The rails move the post in the ground plane only.
        EXPECT_NEAR(pingPong.GetTransform().Position().y, start.y, 1e-4f);
    }
    EXPECT_FLOAT_EQ(maxPing, 1.0f);         // reached the far end ...
    EXPECT_FLOAT_EQ(minPingAfterMax, 0.0f); // ... and came back to the first
    EXPECT_TRUE(loopWrapped);               // a lap carried over into the next
    EXPECT_GT(loop.Rails()->PathStep(), 0.0f);
    EXPECT_TRUE(swung);
    EXPECT_EQ(loop.GetTransform().LocalRotation(), loopTurn);
}

TEST(Arsenal, ARailedPostWithoutATrapStaysPut) {
    test::ArsenalWorld w;
    TrapPost& post = w.Post("Post9");
    const glm::vec3 start = post.GetTransform().Position();
    post.EnableTrap(42, false); // no model of that kind: nothing for the rails to carry
    w.StartWave();
    w.t.Frames(300);
    EXPECT_EQ(post.EnabledTrap(), nullptr);
    EXPECT_EQ(post.GetTransform().Position(), start);
    EXPECT_EQ(post.Rails()->PathStep(), 0.0f);
}

} // namespace
} // namespace tl
