#pragma once
// The arsenal level (ten posts, two on rails) loaded from the shipped scenes, with helpers to set
// kinds on posts, run a wave at a game speed and read the kill events.

#include "core/GameStatesManager.h"
#include "core/TimescaleManager.h"
#include "enemies/SpawnersManager.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace tl::test {

struct ArsenalWorld {
    static constexpr const char* ARSENAL_SCENE = "scenes/level21.json";

    explicit ArsenalWorld(uint64_t seed = 1)
        : t(std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", seed) {
        RegisterGameTypes();
        EXPECT_FALSE(LoadPhysicsSettings(t.engine, "data/physics.json"));
        EXPECT_FALSE(t.engine.LoadBuildList());
        const auto& scenes = t.engine.Builds().scenes;
        const auto index = std::find(scenes.begin(), scenes.end(), ARSENAL_SCENE) - scenes.begin();
        auto error = t.engine.LoadSceneNow(static_cast<int>(index));
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        states = GameStatesManager::Instance();
        manager = t.scene().FindFirst<TrapsManager>();
    }
    ~ArsenalWorld() {
        if (manager) manager->UpgradeTraps(UpgradeType::Size, 0, true);
    }

    TrapPost& Post(const std::string& name) {
        for (const Ref<TrapPost>& p : manager->Posts())
            if (p->Object().Name() == name) return *p;
        ADD_FAILURE() << "no post " << name;
        return *manager->Posts()[0];
    }
    // Spawning on (unless not wanted), the wave started, and the game speed held at `speed` from
    // now on.
    void StartWave(float speed = 1.0f, bool spawn = true) {
        if (spawn) t.scene().FindFirst<SpawnersManager>()->ActivateAllSpawners();
        states->CallEnemiesWaveStart();
        if (TimescaleManager* ts = TimescaleManager::Instance()) ts->SetEnabled(false);
        _speed = speed;
        t.engine.Time().SetTimeScale(speed);
    }
    // One frame at the wave's game speed, whatever the level did to it (a wave without stickmen
    // ends and freezes the game).
    void Frame() {
        t.engine.Time().SetTimeScale(_speed);
        t.Frames(1);
    }
    // Frames until `done` (checked after each); false when `limit` frames pass first.
    bool RunUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            t.Frames(1);
            if (done()) return true;
        }
        return false;
    }
    std::vector<Json> Kills(const std::string& trap) {
        std::vector<Json> out;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == "kill" && e.value("trap", "") == trap) out.push_back(e);
        return out;
    }

    TestEngine t;
    float _speed = 1.0f;
    GameStatesManager* states = nullptr;
    TrapsManager* manager = nullptr;
};

} // namespace tl::test
