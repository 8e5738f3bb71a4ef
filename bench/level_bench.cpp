// Level 1 with N stickmen running down its track: the cost of one whole engine frame (game
// components, physics, navigation, animation, particles, UI routing; no drawing) and the heap
// allocations per frame after warm-up. Stickmen near the finish are sent back to the start
// between frames, so the crowd stays at N.
//
// BM_LevelOneFrame puts every crowd on the level's own 8 m track, so past a few hundred the
// stickmen jam shoulder to shoulder. BM_LevelOneWideTrack keeps the density of 300 stickmen on
// that track (300 per 6 m of width) by widening the walkable ground and moving the kerbs out,
// which is how the cost's growth with N is read without the jam growing with it.
//
// BM_LevelOneFrameWithKillsAndEffects also kills stickmen (by push, slice and burn) and taps the
// ground, so the kill bursts, tap rings and their sounds run.
//
// Counters: allocs_per_iter (heap allocations per frame), median_us (the median frame; the Time
// column is the mean), stickmen.
//
// TRAPLINE_BENCH_ITERATIONS=n measures exactly n frames instead of running for 2 s. An instruction
// count per frame then covers the same frames of the same run on any machine and under any load:
// the crowd's jam builds up as it runs, so frames later in a run cost more.

#include "AllocationCounter.h"
#include "LevelCrowd.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "enemies/WaveProgress.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "support/AllTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>

namespace {

using namespace tl;

constexpr float TRACK_WIDTH = 8.0f;
constexpr int STICKMEN_PER_LANE = 300; // per 6 m of running width

// The measured frame on its own, so an instruction count can be limited to it:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' build/release/level_bench
// The barrier after the call keeps it from becoming a tail jump, which the profiler would not
// see return, so it would go on collecting the warm-up frames as well.
[[gnu::noinline]] void MeasuredFrame(Engine& engine) {
    engine.Frame(1.0f / 60.0f);
    benchmark::ClobberMemory();
}

// Widens the track's walkable ground to `width` and moves the kerbs to its edges. The track and
// each kerb are rows of straight pieces (level 1's run straight down the middle).
bool WidenTrack(Engine& engine, float width) {
    Scene& scene = engine.GetScene();
    SceneObject* track = scene.FindObject("Track");
    SceneObject* left = scene.FindObject("KerbLeft");
    SceneObject* right = scene.FindObject("KerbRight");
    if (!track || !left || !right || track->GetTransform().ChildCount() == 0) return false;
    for (Transform* piece : track->GetTransform().Children()) {
        BoxCollider* ground = piece->Object().Get<BoxCollider>();
        if (!ground) return false;
        glm::vec3 size = ground->Size();
        size.x = width;
        ground->SetSize(size);
    }
    for (auto [kerb, sign] : {std::pair{left, -1.0f}, std::pair{right, 1.0f}})
        for (Transform* piece : kerb->GetTransform().Children()) {
            glm::vec3 p = piece->LocalPosition();
            p.x = sign * (width * 0.5f + 0.25f);
            piece->SetLocalPosition(p);
        }
    scene.System<NavigationSystem>().MarkDirty();
    return true;
}

// A fixed count of frames when TRAPLINE_BENCH_ITERATIONS asks for one, else 2 s of them.
void Timing(benchmark::internal::Benchmark* b) {
    const char* iterations = std::getenv("TRAPLINE_BENCH_ITERATIONS");
    if (iterations && std::atoll(iterations) > 0)
        b->Iterations(std::atoll(iterations));
    else
        b->MinTime(2.0);
}

void RunLevel(benchmark::State& state, int n, float width) {
    Log::SetLevel(LogLevel::Error);
    const auto data = std::filesystem::temp_directory_path() / "trapline-level-bench";
    Platform platform; // made before the engine, gone after it
    Engine engine(
        EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", data, "scenes/build.json", 7});
    if (const auto error = test::LoadGameLevel(engine, 1)) {
        state.SkipWithError(("level 1 does not load: " + *error).c_str());
        return;
    }
    if (width > TRACK_WIDTH && !WidenTrack(engine, width)) {
        state.SkipWithError("level 1 has no Track, KerbLeft and KerbRight to widen");
        return;
    }
    engine.Frame(1.0f / 60.0f);
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    LevelCrowd crowd(n, (width - 2.0f) * 0.5f); // 1 m off each kerb
    crowd.WarmUp(engine);
    std::vector<double> times;
    times.reserve(100000);
    long long allocations = 0;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        const auto t0 = std::chrono::steady_clock::now();
        MeasuredFrame(engine);
        const auto t1 = std::chrono::steady_clock::now();
        allocations += bench::g_allocations.load() - before;
        state.PauseTiming();
        if (times.size() < times.capacity())
            times.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        crowd.Recycle();
        state.ResumeTiming();
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["stickmen"] = static_cast<double>(n);
    if (!times.empty()) {
        auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
        std::nth_element(times.begin(), middle, times.end());
        state.counters["median_us"] = *middle;
    }
}

void BM_LevelOneFrame(benchmark::State& state) {
    RunLevel(state, static_cast<int>(state.range(0)), TRACK_WIDTH);
}
BENCHMARK(BM_LevelOneFrame)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(Timing);

void BM_LevelOneWideTrack(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    RunLevel(state, n, std::max(TRACK_WIDTH, 6.0f * static_cast<float>(n) / STICKMEN_PER_LANE + 2.0f));
}
BENCHMARK(BM_LevelOneWideTrack)->Arg(1000)->Arg(3000)->Unit(benchmark::kMicrosecond)->Apply(Timing);

// Sounds as the game asks for them, counted instead of mixed.
class CountingAudio : public Audio {
public:
    long long started = 0;

protected:
    void Load(SoundId, const SoundInfo&) override {}
    bool StartVoice(SoundId, const SoundInfo&) override { return ++started, true; }
    int VoicesPlaying(SoundId) const override { return 0; }
    void PauseGroup(SoundGroup, bool) override {}
    void StartMusic(SoundId, const SoundInfo&) override {}
    void HaltMusic() override {}
    void HaltSounds() override {}
};

void BM_LevelOneFrameWithKillsAndEffects(benchmark::State& state) {
    Log::SetLevel(LogLevel::Error);
    Platform platform; // made before the engine, gone after it
    auto counting = std::make_unique<CountingAudio>();
    CountingAudio* audio = counting.get();
    platform.InstallAudio(std::move(counting));
    const auto data = std::filesystem::temp_directory_path() / "trapline-level-bench-kills";
    Engine engine(
        EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", data, "scenes/build.json", 7});
    if (const auto error = test::LoadGameLevel(engine, 1)) {
        state.SkipWithError(("level 1 does not load: " + *error).c_str());
        return;
    }
    const glm::vec2 screen{540.0f, 960.0f};
    Camera::Main(engine.GetScene())->SetViewport(screen);
    UiSystem::Of(engine.GetScene()).SetViewport(screen);
    engine.Frame(1.0f / 60.0f);
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    // Kills keep coming without end here: the wave counter would clear the wave and end the level.
    engine.GetScene().Destroy(*WaveProgress::Instance());
    const int n = static_cast<int>(state.range(0));
    std::vector<Enemy*> crowd;
    Random placement(3);
    auto spawn = [&](float zMin, float zMax) {
        Enemy* e = PoolManager::Instance()->GetStickman();
        const glm::vec3 p{placement.Range(-3.0f, 3.0f), 0.0f, placement.Range(zMin, zMax)};
        e->Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
        return e;
    };
    for (int i = 0; i < n; ++i)
        crowd.push_back(spawn(0.5f, 30.0f));
    int frame = 0;
    size_t next = 0;
    // Between frames: a kill every other frame (the verbs in turn), a ground tap every quarter
    // second; a stickman is replaced once its body has gone back to the pool, or when it nears the
    // finish, so the crowd stays at N bodies, living or dying.
    auto between = [&] {
        InputState& input = engine.Input();
        input.EndFrame();
        if (input.PointerHeld())
            input.ReleasePointer(input.PointerPosition());
        else if (frame % 15 == 0)
            input.PressPointer({270.0f, 620.0f});
        if (frame % 2 == 0) {
            Enemy* e = crowd[next++ % crowd.size()];
            if (!e->IsDead() && e->Object().ActiveInHierarchy()) {
                switch (frame / 2 % 3) {
                case 0:
                    e->Push({0.0f, 6.0f, -4.0f});
                    break;
                case 1:
                    e->Slice({0.0f, 4.0f, -3.0f});
                    break;
                default:
                    e->Burn();
                    break;
                }
            }
        }
        for (Enemy*& e : crowd)
            if (!e->Object().ActiveInHierarchy() || (!e->IsDead() && e->GetTransform().Position().z > 33.0f))
                e = spawn(0.5f, 3.0f);
        ++frame;
    };
    // Warm-up: the pools of stickmen, halves, bursts and rings fill up, and every stickman dies a
    // few times (its first deaths make its caches).
    for (int i = 0; i < 8 * n; ++i) {
        engine.Frame(1.0f / 60.0f);
        between();
    }
    long long allocations = 0;
    const long long soundsBefore = audio->started;
    for (auto _ : state) {
        const long long before = bench::g_allocations.load();
        engine.Frame(1.0f / 60.0f);
        allocations += bench::g_allocations.load() - before;
        state.PauseTiming();
        between();
        state.ResumeTiming();
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["sounds_per_iter"] = benchmark::Counter(static_cast<double>(audio->started - soundsBefore),
                                                           benchmark::Counter::kAvgIterations);
    state.counters["stickmen"] = static_cast<double>(n);
}
BENCHMARK(BM_LevelOneFrameWithKillsAndEffects)->Arg(300)->Unit(benchmark::kMicrosecond)->Apply(Timing);

} // namespace

BENCHMARK_MAIN();
