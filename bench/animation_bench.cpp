// Animation costs at the frame budget's crowd size: 300 animator states stepping a walker
// controller (with cross-fades coming and going), and the same through Animator components in
// engine frames, writing the pose into real nodes; a crowd of up to 3000 seen by a camera, and
// pooled walkers rebinding. Also counts heap allocations per frame after warm-up (goal: none).

#include "platform/animation/AnimationLoader.h"
#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorState.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Random.h"
#include "platform/scene/SceneObject.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

namespace {

using namespace tl;

constexpr float FRAME = 1.0f / 60.0f;
const std::string CONTROLLER =
    std::string(TRAPLINE_SOURCE_DIR) + "/tests/fixtures/animation/walker.controller.json";

std::shared_ptr<const AnimatorController> Walker() {
    static const auto loaded = AnimationLoader::LoadControllerFile(CONTROLLER);
    if (!loaded.Ok()) {
        Log::Error("{}", loaded.error.Message());
        std::abort();
    }
    return loaded.value;
}

// Staggered speed changes so a share of the crowd is always cross-fading.
float SpeedFor(size_t walker, long frame) {
    return ((frame + static_cast<long>(walker) * 7) / 45) % 2 ? 1.0f : 0.0f;
}

// An engine on the test fixtures with a data folder of its own, removed afterwards.
struct BenchEngine {
    BenchEngine()
        : data(MakeDataFolder()),
          engine(EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "tests/fixtures", data}) {}
    ~BenchEngine() {
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    static std::filesystem::path MakeDataFolder() {
        Log::SetLevel(LogLevel::Error); // the walkers' events have no receiver here
        RegisterAnimationTypes();
        const auto folder = std::filesystem::temp_directory_path() / "trapline-animation-bench";
        std::filesystem::create_directories(folder);
        return folder;
    }
    Platform platform; // made before the engine, gone after it
    std::filesystem::path data;
    Engine engine;
};

// Runs `step` `warmup` times, then once per iteration, and reports the heap allocations per
// iteration after the warm-up.
template <typename Step> void MeasureSteps(benchmark::State& state, int warmup, Step step) {
    for (int i = 0; i < warmup; ++i)
        step();
    const long before = static_cast<long>(bench::g_allocations.load());
    for (auto _ : state)
        step();
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(static_cast<long>(bench::g_allocations.load()) - before) /
                           static_cast<double>(state.iterations()));
}

// `count` walkers in the scene, each a root with a body and an arm under it, playing Walker().
std::vector<Animator*> AddWalkers(Engine& engine, size_t count) {
    std::vector<Animator*> animators;
    for (size_t i = 0; i < count; ++i) {
        SceneObject& w = engine.GetScene().CreateObject("Walker");
        SceneObject& body = engine.GetScene().CreateObject("Body", &w);
        engine.GetScene().CreateObject("Arm.L", &body);
        Animator& a = w.Add<Animator>();
        a.SetController(Walker());
        animators.push_back(&a);
    }
    return animators;
}

void BM_AnimatorStates(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<std::unique_ptr<AnimatorState>> walkers;
    for (size_t i = 0; i < count; ++i)
        walkers.push_back(std::make_unique<AnimatorState>(Walker()));
    long frame = 0;
    auto step = [&] {
        for (size_t i = 0; i < count; ++i) {
            walkers[i]->SetFloat("Speed", SpeedFor(i, frame));
            walkers[i]->Update(FRAME);
        }
        ++frame;
    };
    for (int i = 0; i < 120; ++i)
        step();
    const long before = static_cast<long>(bench::g_allocations.load());
    for (auto _ : state) {
        step();
        benchmark::DoNotOptimize(walkers.back()->Pose().data());
    }
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(static_cast<long>(bench::g_allocations.load()) - before) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(BM_AnimatorStates)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_AnimatorFrames(benchmark::State& state) {
    BenchEngine bench;
    Engine& engine = bench.engine;
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<Animator*> animators = AddWalkers(engine, count);
    long frame = 0;
    auto step = [&] {
        for (size_t i = 0; i < count; ++i)
            animators[i]->SetFloat("Speed", SpeedFor(i, frame));
        engine.Frame(FRAME);
        ++frame;
    };
    MeasureSteps(state, 120, step);
}
BENCHMARK(BM_AnimatorFrames)->Arg(300)->Unit(benchmark::kMicrosecond);

// A crowd seen from a level-like camera: walkers spread over a field 60 m wide and 80 m deep in
// front of it (some near, most far, the edges off-screen), so the level of detail and the pose
// budget decide how many poses are written. Counts poses_per_frame too.
void BM_AnimatorCrowd(benchmark::State& state) {
    BenchEngine bench;
    Engine& engine = bench.engine;
    const size_t count = static_cast<size_t>(state.range(0));
    const glm::vec3 eye(0.0f, 12.0f, -8.0f);
    const glm::mat4 view = glm::lookAt(eye, glm::vec3(0.0f, 0.0f, 20.0f), glm::vec3(0, 1, 0));
    AnimationSystem& system = engine.GetScene().System<AnimationSystem>();
    std::vector<Animator*> animators = AddWalkers(engine, count);
    Random placement(5);
    for (Animator* a : animators) {
        a->GetTransform().SetPosition({placement.Range(-30.0f, 30.0f), 0.0f, placement.Range(0.0f, 80.0f)});
        a->SetThinWhenFar(true);
    }
    long frame = 0;
    size_t poses = 0;
    auto step = [&] {
        for (size_t i = 0; i < count; ++i)
            animators[i]->SetFloat("Speed", SpeedFor(i, frame));
        system.SetViewer(eye, glm::perspective(glm::radians(60.0f), 9.0f / 16.0f, 0.3f, 200.0f) * view);
        engine.Frame(FRAME);
        poses += system.PosesWritten();
        ++frame;
    };
    MeasureSteps(state, 120, [&] {
        if (frame == 120) poses = 0; // the warm-up's poses do not count
        step();
    });
    state.counters["poses_per_frame"] = static_cast<double>(poses) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AnimatorCrowd)->Arg(300)->Arg(3000)->Unit(benchmark::kMicrosecond);

// Pooled walkers going back and coming out again: switched off and on, rebound and evaluated,
// with no heap allocation once the first round has sized the kept buffers.
void BM_PooledRebind(benchmark::State& state) {
    BenchEngine bench;
    Engine& engine = bench.engine;
    const size_t count = static_cast<size_t>(state.range(0));
    std::vector<Animator*> animators = AddWalkers(engine, count);
    auto cycle = [&] {
        for (Animator* a : animators) {
            a->Object().SetActive(false);
            a->Object().SetActive(true);
            a->Rebind();
            a->SetFloat("Speed", 1.0f);
        }
        engine.Frame(FRAME);
    };
    MeasureSteps(state, 10, cycle);
}
BENCHMARK(BM_PooledRebind)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
