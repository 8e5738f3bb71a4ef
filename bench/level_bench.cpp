// Level 1 with N stickmen running down its track: the cost of one whole engine frame (game
// components, physics, navigation, animation, particles, UI routing; no drawing) and the heap
// allocations per frame after warm-up. Stickmen near the finish are sent back to the start
// between frames, so the crowd stays at N.

#include "AllocationCounter.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/log/Log.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Engine.h"
#include "support/AllTypes.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

using namespace tl;

void BM_LevelOneFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    test::RegisterGameTypes();
    const auto data = std::filesystem::temp_directory_path() / "trapline-level-bench";
    Engine engine(EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", data, "scenes/build.json", 7});
    if (LoadPhysicsSettings(engine, "data/physics.json") || engine.LoadBuildList() || engine.LoadSceneNow(1)) {
        state.SkipWithError("level 1 does not load");
        return;
    }
    engine.Frame(1.0f / 60.0f);
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    const int n = static_cast<int>(state.range(0));
    std::vector<Enemy*> crowd;
    Random placement(3);
    auto start = [&](Enemy& e) {
        const glm::vec3 p{placement.Range(-3.0f, 3.0f), 0.0f, placement.Range(0.5f, 30.0f)};
        e.Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
    };
    for (int i = 0; i < n; ++i) {
        Enemy* e = PoolManager::Instance()->GetStickman();
        start(*e);
        crowd.push_back(e);
    }
    auto recycle = [&] {
        for (Enemy* e : crowd)
            if (e->GetTransform().Position().z > 33.0f) {
                const glm::vec3 p{placement.Range(-3.0f, 3.0f), 0.0f, 0.5f};
                e->Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
            }
    };
    for (int i = 0; i < 120; ++i) { // warm-up: pools, crowd slots, routine frames
        engine.Frame(1.0f / 60.0f);
        recycle();
    }
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        engine.Frame(1.0f / 60.0f);
        allocations += bench::g_allocations.load() - before;
        state.PauseTiming();
        recycle();
        state.ResumeTiming();
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["stickmen"] = static_cast<double>(n);
}
BENCHMARK(BM_LevelOneFrame)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
