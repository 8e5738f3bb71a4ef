#pragma once
// A small level for the trap tests: the stage machine, the placement manager, a stand-in for the
// card offer, a camera above three posts made from the real post prefab, and the spawn points the
// posts may open. Frames run at 1/60 s; taps go through the real input, camera ray and tap layer.

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneLoader.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"
#include "traps/RegisterTrapsTypes.h"
#include "traps/Trap.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"
#include "traps/TrapsSelection.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace tl::test {

// Plays the part of the card offer: holds the pick and moves the level on as a picked card does.
struct FakeSelection : Component, TrapsSelection {
    int trapIndex = 0;
    bool fullyUpgraded = false;
    UpgradeType upgradeType = UpgradeType::Size;
    int upgradeLevel = 0;

    int SelectedTrapIndex() const override { return trapIndex; }
    bool SelectedTrapFullyUpgraded() const override { return fullyUpgraded; }
    UpgradeType SelectedUpgradeType() const override { return upgradeType; }
    int SelectedUpgradeLevel() const override { return upgradeLevel; }
};

inline std::string PostJson(const std::string& name, float x, const std::string& spawners) {
    return R"({"prefab": "prefabs/post.json", "name": ")" + name + R"(", "position": [)" + std::to_string(x) +
           R"(, 0, 0], "overrides": {"": {"TrapPost": {"_spawners": [)" + spawners + "]}}}}";
}

struct TrapsWorld {
    explicit TrapsWorld(int level = 1, const std::string& extraObjects = "") {
        RegisterGameTypes();

        TypeRegistry::Global().FindOrAdd<FakeSelection>("FakeSelection");
        EXPECT_FALSE(LoadPhysicsSettings(t.engine, "data/physics.json"));
        const std::string scene = R"({"objects": [
            {"name": "Level", "components": [
              {"type": "GameStatesManager"}, {"type": "TestLevelManager", "TestLevel": )" +
                                  std::to_string(level) + R"(},
              {"type": "FakeSelection"},
              {"type": "TrapsManager", "_sizeUpgradePreset": {"asset": "data/upgrades/size.json"},
               "_postsCountPreset": {"asset": "data/posts_count.json"}, "_trapDetecterLayer": ["Tap"]}]},
            {"name": "Camera", "position": [0, 14, -10], "rotation": [50, 0, 0], "components": [{"type": "Camera"}]},
            {"name": "Spawners", "children": [
              {"name": "S1", "components": [{"type": "EnemiesSpawner"}]},
              {"name": "S2", "components": [{"type": "EnemiesSpawner"}]},
              {"name": "S3", "components": [{"type": "EnemiesSpawner"}]}]},
            )" + PostJson("Post1", -4, R"({"ref": "Spawners/S1"}, {"ref": "Spawners/S2"})") +
                                  ", " + PostJson("Post2", 0, R"({"ref": "Spawners/S2"})") + ", " +
                                  PostJson("Post3", 4, R"({"ref": "Spawners/S3"})") +
                                  R"(, {"name": "Stray", "layer": "Tap", "position": [8, 1, 0],
                                   "components": [{"type": "BoxCollider", "_size": [1, 2, 1]}]})" +
                                  extraObjects + "]}";
        auto error =
            SceneLoader(t.scene(), t.engine.Assets()).LoadSceneJson(Json::parse(scene), "traps_level.json");
        EXPECT_FALSE(error) << error->Message();
        states = GameStatesManager::Instance();
        manager = t.scene().FindFirst<TrapsManager>();
        selection = t.scene().FindFirst<FakeSelection>();
        t.Frames(1);
    }
    // The size multiplier outlives levels by design; give the next test the one a fresh run has.
    ~TrapsWorld() {
        if (manager) manager->UpgradeTraps(UpgradeType::Size, 0, true);
    }

    SceneObject& Obj(const std::string& path) {
        SceneObject* o = t.scene().FindObject(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    TrapPost& Post(const std::string& name) { return *Obj(name).Get<TrapPost>(); }
    template <class T> T& TrapOf(const std::string& post, const std::string& model) {
        return *Obj(post + "/" + model).Get<T>();
    }

    // A press on the screen point over `world`, then one frame.
    void TapAt(glm::vec3 world) {
        Camera* camera = Camera::Main(t.scene());
        const glm::vec3 screen = camera->WorldToScreenPoint(world);
        t.engine.Input().PressPointer({screen.x, screen.y});
        t.Frames(1);
    }
    void TapPost(const std::string& name) { TapAt(Obj(name).GetTransform().Position() + glm::vec3(0, 1, 0)); }

    // What a clicked trap card does (the card offer's rule), and what a clicked upgrade card does.
    void PickTrap(int index, bool fullyUpgraded = false) {
        selection->trapIndex = index;
        selection->fullyUpgraded = fullyUpgraded;
        if (states->FinalSelection()) {
            manager->EnableTrap();
            states->CallEnemiesWaveStart();
        } else {
            states->CallTrapPostSelectionStart();
        }
    }
    void PickUpgrade(UpgradeType type, int level) {
        selection->upgradeType = type;
        selection->upgradeLevel = level;
        manager->UpgradeTraps(false);
    }
    // Level start: tap the post, then pick the trap.
    void PlaceAtStart(const std::string& post, int index, bool fullyUpgraded = false) {
        TapPost(post);
        PickTrap(index, fullyUpgraded);
    }

    int Count(const std::string& event) {
        int n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == event;
        return n;
    }
    std::vector<Json> EventsNamed(const std::string& event) {
        std::vector<Json> out;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == event) out.push_back(e);
        return out;
    }

    TestEngine t{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets"};
    GameStatesManager* states = nullptr;
    TrapsManager* manager = nullptr;
    FakeSelection* selection = nullptr;
};

} // namespace tl::test
