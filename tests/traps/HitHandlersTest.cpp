// Hit handlers: the push and slice forces they hand an enemy, and on level 1's real track the
// three trap kinds hurting stickmen that run past them, the trigger ignoring what is no enemy,
// and a rising post clearing the enemies around it.

#include "TrapsWorld.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyDestination.h"
#include "enemies/PoolManager.h"
#include "traps/Hitter.h"
#include "traps/Slicer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tl {
namespace {

struct ForceCase {
    glm::vec3 offset; // enemy position minus trap position
    glm::vec3 push;   // Hitter with force 11, up 0.7 (the bat's)
    glm::vec3 slice;  // Slicer with force 9, up 0.9 (the beam's)
};

TEST(HitForces, HorizontalDirectionFromTheTrapScalesPushAndHalfScalesSlice) {
    test::TrapsWorld w;
    w.PlaceAtStart("Post1", 0);
    w.t.Frames(60);
    auto& hitter = *w.Obj("Post1/BaseballBat/SingleBat/Bat/Hit").Get<Hitter>();
    // The slicer's trap is not placed; it measures from its own position when it has no trap.
    auto& slicer = *w.Obj("Post1/LazerGun/Mount/Barrel/BeamHit").Get<Slicer>();
    ASSERT_NE(hitter.OwnerTrap(), nullptr);
    SceneObject& target = w.t.scene().CreateObject("Target");
    Enemy& enemy = target.Add<Enemy>();
    const glm::vec3 trap = hitter.OwnerTrap()->GetTransform().Position();
    const float n = 1.0f / std::sqrt(50.0f); // normalise((3, 5, 4)): the height still takes its share
    const ForceCase cases[] = {
        {{0, 3, 0}, {0, 7.7f, 0}, {0, 8.1f, 0}}, // straight above: straight up
        {{3, 0, 4}, {6.6f, 7.7f, 8.8f}, {2.7f, 8.1f, 3.6f}},
        {{3, 5, 4}, {33 * n, 7.7f, 44 * n}, {13.5f * n, 8.1f, 18 * n}},
        {{-2, 0, 0}, {-11, 7.7f, 0}, {-4.5f, 8.1f, 0}},
    };
    for (const ForceCase& c : cases) {
        target.GetTransform().SetPosition(trap + c.offset);
        const glm::vec3 push = hitter.PushForce(enemy);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(push[i], c.push[i], 1e-4f) << c.offset.x << " " << i;
        // The slicer measures from its own trap; give the same offset from it.
        const Trap* beamTrap = slicer.OwnerTrap();
        const glm::vec3 origin =
            beamTrap ? beamTrap->GetTransform().Position() : slicer.GetTransform().Position();
        target.GetTransform().SetPosition(origin + c.offset);
        const glm::vec3 slice = slicer.SliceForce(enemy);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(slice[i], c.slice[i], 1e-4f) << c.offset.x << " " << i;
    }
}

// Level 1's track with one post on it and three beside it at the same spot, facing the track: each
// test places one kind there.
struct TrackWorld {
    TrackWorld() {
        test::RegisterGameTypes();

        TypeRegistry::Global().FindOrAdd<test::FakeSelection>("FakeSelection");
        const auto error = test::LoadGameLevel(t.engine, 1);
        EXPECT_FALSE(error) << *error;
        const std::string posts = R"({"objects": [
            {"name": "Placement", "components": [{"type": "FakeSelection"},
              {"type": "TrapsManager", "_sizeUpgradePreset": {"asset": "data/upgrades/size.json"},
               "_postsCountPreset": {"asset": "data/posts_count.json"}, "_trapDetecterLayer": ["Tap"]}]},
            {"prefab": "prefabs/post.json", "name": "Bat", "position": [-5.2, 0, 12], "rotation": [0, 90, 0]},
            {"prefab": "prefabs/post.json", "name": "Flame", "position": [-5.2, 0, 12], "rotation": [0, 90, 0]},
            {"prefab": "prefabs/post.json", "name": "Lazer", "position": [-5.2, 0, 12], "rotation": [0, 90, 0]},
            {"prefab": "prefabs/post.json", "name": "OnTrack", "position": [1.5, 0, 24]}]})";
        const auto loaded =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(posts), "posts.json");
        EXPECT_FALSE(loaded) << loaded->Message();
        t.Frames(1);
        states = GameStatesManager::Instance();
    }
    Enemy& SpawnAt(glm::vec3 p) {
        Enemy* e = PoolManager::Instance()->GetStickman();
        const glm::vec3 finish = t.scene().FindObject("Finish")->GetTransform().Position();
        e->Spawn(p, glm::vec3(p.x, 0, finish.z), 50);
        return *e;
    }
    std::vector<std::string> KillVerbs() {
        std::vector<std::string> v;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == "kill") v.push_back(e["verb"]);
        return v;
    }
    TrapPost& Post(const char* name) { return *t.scene().FindObject(name)->Get<TrapPost>(); }

    test::TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    GameStatesManager* states = nullptr;
};

TEST(TrapsOnTheTrack, EachKindKillsStickmenRunningPastItWithItsOwnVerb) {
    struct Case {
        const char* post;
        int trap;
        const char* verb;
    };
    for (const Case& c : {Case{"Bat", 0, "push"}, Case{"Flame", 1, "burn"}, Case{"Lazer", 2, "slice"}}) {
        SCOPED_TRACE(c.post);
        TrackWorld w;
        w.Post(c.post).EnableTrap(c.trap, false);
        w.states->CallEnemiesWaveStart();
        // A stickman every half second along the lane in front of the post, for six seconds.
        for (int i = 0; i < 12; ++i) {
            w.SpawnAt({-3.2f, 0, 6.0f});
            w.t.Frames(30);
        }
        w.t.Frames(120);
        const auto verbs = w.KillVerbs();
        EXPECT_FALSE(verbs.empty());
        for (const auto& v : verbs)
            EXPECT_EQ(v, c.verb);
    }
}

TEST(TrapsOnTheTrack, StickmenOutOfReachRunPastUnharmed) {
    TrackWorld w;
    w.Post("Bat").EnableTrap(0, false);
    w.states->CallEnemiesWaveStart();
    for (int i = 0; i < 6; ++i) {
        w.SpawnAt({3.2f, 0, 6.0f}); // the far lane, beyond the bat's reach
        w.t.Frames(30);
    }
    w.t.Frames(120);
    EXPECT_TRUE(w.KillVerbs().empty());
}

TEST(TrapsOnTheTrack, AFreePostThatRisesClearsTheStickmenAroundIt) {
    TrackWorld w;
    w.Post("Bat").EnableTrap(0, false);
    w.states->CallEnemiesWaveStart();
    w.t.Frames(60);
    Enemy& near = w.SpawnAt({1.5f, 0, 23.2f});
    Enemy& far = w.SpawnAt({-2.5f, 0, 20.0f});
    w.t.Frames(2);
    w.states->CallEnemiesWaveCleared();
    EXPECT_FALSE(near.Object().ActiveSelf());
    EXPECT_TRUE(far.Object().ActiveSelf());
    EXPECT_EQ(w.KillVerbs(), (std::vector<std::string>{"clear"}));
}

} // namespace
} // namespace tl
