// The arsenal level with every trap kind set on its ten posts (two of them on rails) and N
// stickmen running down the track: the cost of one whole engine frame (traps, pools, effects,
// physics, navigation, animation, particles, UI routing; no drawing) and the heap allocations per
// frame after warm-up. Stickmen that the traps kill or that near the finish are sent in again from
// the start between frames, so the crowd stays at N; the game speed is held at 1 so the offers
// between waves never freeze the traps.

#include "AllocationCounter.h"

#include "core/GameStatesManager.h"
#include "core/TimescaleManager.h"
#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "support/AllTypes.h"
#include "traps/TrapsManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

using namespace tl;

constexpr const char* ARSENAL_SCENE = "scenes/level21.json";

int SceneIndex(const Engine& engine, const std::string& scene) {
    const auto& scenes = engine.Builds().scenes;
    const auto it = std::find(scenes.begin(), scenes.end(), scene);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

void BM_ArsenalFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    test::RegisterGameTypes();
    const auto data = std::filesystem::temp_directory_path() / "trapline-arsenal-bench";
    Platform platform; // made before the engine, gone after it
    Engine engine(
        EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", data, "scenes/build.json", 7});
    if (LoadPhysicsSettings(engine, "data/physics.json") || engine.LoadBuildList() ||
        SceneIndex(engine, ARSENAL_SCENE) < 0 || engine.LoadSceneNow(SceneIndex(engine, ARSENAL_SCENE))) {
        state.SkipWithError("the arsenal level does not load");
        return;
    }
    engine.Frame(1.0f / 60.0f);
    engine.GetScene().FindFirst<TrapsManager>()->PlaceEveryKind();
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    if (TimescaleManager* ts = TimescaleManager::Instance()) ts->SetEnabled(false);
    const int n = static_cast<int>(state.range(0));
    std::vector<Enemy*> crowd;
    Random placement(3);
    auto send = [&](Enemy& e, float zMin, float zMax) {
        const glm::vec3 p{placement.Range(-3.0f, 3.0f), 0.0f, placement.Range(zMin, zMax)};
        e.Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
    };
    for (int i = 0; i < n; ++i) {
        Enemy* e = PoolManager::Instance()->GetStickman();
        send(*e, 0.5f, 30.0f);
        crowd.push_back(e);
    }
    auto recycle = [&] {
        for (Enemy*& e : crowd) {
            if (!e->Object().ActiveInHierarchy()) { // killed and back in its pool
                e = PoolManager::Instance()->GetStickman();
                send(*e, 0.5f, 0.5f);
            } else if (e->GetTransform().Position().z > 33.0f && !e->IsDead()) {
                send(*e, 0.5f, 0.5f);
            }
        }
    };
    auto frame = [&] {
        engine.Time().SetTimeScale(1.0f);
        engine.Frame(1.0f / 60.0f);
    };
    // Warm-up: every kind attacks, pools and effects grow, and every pooled stickman has died once
    // (its first death makes its material keys and copies).
    for (int i = 0; i < 3600; ++i) {
        frame();
        recycle();
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        frame();
        allocations += bench::g_allocations.load() - before;
        state.PauseTiming();
        recycle();
        state.ResumeTiming();
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["stickmen"] = static_cast<double>(n);
}
BENCHMARK(BM_ArsenalFrame)->Arg(300)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
