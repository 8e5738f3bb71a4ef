// The engine core's frame loop and scene loading.
//   BM_RoutinesPerFrame/N: one frame with N components each stepping a routine and a frame hook.
//   BM_SceneLoad/N: loading a scene file of N objects with components, references and a prefab.
//   BM_ParseWideObject/N: parsing a data file whose object has N keys; the fitted complexity
//   (BigO) must stay N: reading grows with the text, not with the keys squared.
// Both report allocations per iteration (allocs_per_iter) after warm-up.

#include "AllocationCounter.h"

#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/SafeRead.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using namespace tl;

// Serves both benchmarks: stepped every frame in one, built from the prefab in the other, where
// `_other` gives the loader a reference to resolve.
struct Ticker : Component {
    float _speed = 1.0f;
    Ref<SceneObject> _other;
    int ticks = 0;
    void OnStart() override { StartRoutine(Loop()); }
    void OnFrame() override {
        GetTransform().SetLocalPosition(GetTransform().LocalPosition() + glm::vec3(0, 0, 0.01f));
    }
    // Has no exit, so the await is the only point where control goes back to the caller; without
    // it the first step would spin forever.
    Routine Loop() {
        for (;;) {
            ++ticks;
            co_await GameSeconds{0.0};
        }
    }
    // These strings are the keys used in the JSON: `_other` here matches `_other` in ticker.json.
    static void Reflect(TypeBuilder<Ticker>& t) {
        t.Field("_speed", &Ticker::_speed).Field("_other", &Ticker::_other);
    }
};

// Rewrites the prefab on each call. The stream is a temporary, so the file is flushed and closed
// at the end of that statement, before an engine is given the folder.
std::filesystem::path BenchAssets() {
    auto dir = std::filesystem::temp_directory_path() / "trapline-bench-assets";
    std::filesystem::create_directories(dir / "prefabs");
    std::ofstream(dir / "prefabs" / "ticker.json")
        << R"({"name": "T", "components": [{"type": "Ticker", "_other": {"ref": "Child"}}],
               "children": [{"name": "Child", "position": [0, 1, 0]}]})";
    return dir;
}

// Each entry brings a root and its Child from the prefab, so 1000 entries stand for 2000 objects.
// Roots sit half a unit apart: entry 3 is at x = 1.5.
Json MakeScene(int objects) {
    Json list = Json::array();
    for (int i = 0; i < objects; ++i)
        list.push_back({{"prefab", "prefabs/ticker.json"},
                        {"name", "T" + std::to_string(i)},
                        {"position", {i * 0.5, 0, 0}}});
    return Json{{"objects", list}};
}

void BM_RoutinesPerFrame(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    TypeRegistry::Global().Add<Ticker>("Ticker");
    Platform platform; // made before the engine, gone after it
    Engine engine(EngineSettings{BenchAssets(), std::filesystem::temp_directory_path(), "", 1});
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        engine.GetScene().CreateObject("T").Add<Ticker>();
    for (int i = 0; i < 10; ++i)
        engine.Frame(1.0f / 60.0f); // warm-up
    const long long before = bench::g_allocations.load();
    for (auto _ : state)
        engine.Frame(1.0f / 60.0f);
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(bench::g_allocations.load() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoutinesPerFrame)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

void BM_SceneLoad(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    TypeRegistry::Global().Add<Ticker>("Ticker");
    Platform platform; // made before the engine, gone after it
    Engine engine(EngineSettings{BenchAssets(), std::filesystem::temp_directory_path(), "", 1});
    const Json scene = MakeScene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        SceneLoader loader(engine.GetScene(), engine.Assets());
        if (auto error = loader.LoadSceneJson(scene, "bench.json"))
            state.SkipWithError(error->Message().c_str());
        state.PauseTiming();
        engine.GetScene().DestroyAllButKeptAlive();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneLoad)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ParseWideObject(benchmark::State& state) {
    const int keys = static_cast<int>(state.range(0));
    std::string text = "{";
    for (int i = 0; i < keys; ++i)
        text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    for (auto _ : state) {
        std::string error;
        auto json = ParseJsonText(text, error);
        if (!json) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(json);
    }
    state.SetComplexityN(keys);
}
BENCHMARK(BM_ParseWideObject)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 18)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
