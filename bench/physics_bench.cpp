// Physics costs at the game's scale: 300 kinematic stickmen running down a track through trap
// triggers, a few of them thrown as dynamic bodies at any time, plus the queries traps make each
// step. Budget: a share of the 1 ms frame; goal: no heap allocation per step after warm-up
// (counted for both operator new and the physics library's own allocator).

#include "platform/outside/Platform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Engine.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>

namespace {

const bool g_countLibrary = [] {
    tl::PhysicsWorld::CountLibraryAllocations();
    return true;
}();

// Our own allocations and the physics library's together.
long Allocations() {
    return static_cast<long>(bench::g_allocations.load()) +
           static_cast<long>(tl::PhysicsWorld::LibraryAllocationCount());
}

} // namespace

namespace {

using namespace tl;

constexpr float DT = 1.0f / 60.0f;
constexpr int ENEMY = 6, TRAP = 8, GROUND = 11;
constexpr float TRACK_LENGTH = 60.0f;

// Where runner `i` is at step `step`: down the track in lanes, swaying a little.
glm::vec3 RunnerPosition(int i, int step) {
    const float t = static_cast<float>(step) * DT;
    const float z = std::fmod(static_cast<float>(i) * 0.37f + t * 3.0f, TRACK_LENGTH);
    const float x = -8.0f + static_cast<float>(i % 16) + 0.3f * std::sin(t * 2.0f + static_cast<float>(i));
    return {x, 0.0f, z};
}

struct TrackWorld {
    PhysicsWorld world;
    std::vector<ColliderId> runners;
    std::vector<int> thrownAt; // step a runner was thrown at, -1 while running
    int step = 0;

    explicit TrackWorld(int runnerCount) {
        ColliderDesc ground;
        ground.shape = ShapeDesc::Box({10, 0.5f, TRACK_LENGTH * 0.5f});
        ground.position = {0, -0.5f, TRACK_LENGTH * 0.5f};
        ground.layer = GROUND;
        world.CreateCollider(ground);
        for (int k = 0; k < 20; ++k) {
            ColliderDesc trap;
            trap.shape = ShapeDesc::Box({1.5f, 1, 0.4f});
            trap.position = {-6.0f + static_cast<float>(k % 4) * 4.0f, 1,
                             5.0f + static_cast<float>(k / 4) * 11.0f};
            trap.trigger = true;
            trap.layer = TRAP;
            world.CreateCollider(trap);
        }
        for (int i = 0; i < runnerCount; ++i) {
            ColliderDesc d;
            d.shape = ShapeDesc::Capsule(0.3f, 1.8f);
            d.position = RunnerPosition(i, 0) + glm::vec3(0, 0.9f, 0);
            d.layer = ENEMY;
            ColliderId id = world.CreateCollider(d);
            BodyDesc body;
            body.kinematic = true;
            body.maxAngularVelocity = 30;
            world.AttachBody(id, body);
            runners.push_back(id);
            thrownAt.push_back(-1);
        }
    }

    void Step() {
        ++step;
        // One throw every 10 steps; a thrown body comes back to its lane after 1.5 s.
        const int thrower = (step / 10) % static_cast<int>(runners.size());
        if (step % 10 == 0 && thrownAt[thrower] < 0) {
            thrownAt[thrower] = step;
            world.SetKinematic(runners[thrower], false);
            world.AddVelocityChange(runners[thrower], {0, 3, 2.5f});
            world.AddTorque(runners[thrower], {30, -20, 30});
        }
        for (size_t i = 0; i < runners.size(); ++i) {
            const int s = thrownAt[i];
            if (s >= 0 && step - s < 90) continue;
            const glm::vec3 p = RunnerPosition(static_cast<int>(i), step) + glm::vec3(0, 0.9f, 0);
            if (s >= 0) {
                thrownAt[i] = -1;
                world.SetKinematic(runners[i], true);
                world.Teleport(runners[i], p, glm::quat(1, 0, 0, 0));
            } else {
                world.SetPose(runners[i], p, glm::quat(1, 0, 0, 0));
            }
        }
        world.Step(DT);
        // A trap's area check and a tap ray, as the game makes them.
        PhysicsHit hits[16];
        for (int q = 0; q < 4; ++q)
            benchmark::DoNotOptimize(world.OverlapSphere({0, 1, 10.0f + 12.0f * q}, 3.0f, 1u << ENEMY, hits));
        benchmark::DoNotOptimize(world.Raycast({0, 20, 10}, {0, -1, 0.3f}, 100, 1u << GROUND));
    }
};

void BM_WorldStep(benchmark::State& state) {
    TrackWorld track(static_cast<int>(state.range(0)));
    for (int i = 0; i < 600; ++i)
        track.Step(); // warm-up: pools, pair caches, every throw path
    size_t events = 0;
    const long before = Allocations();
    for (auto _ : state) {
        track.Step();
        events += track.world.Events().size();
    }
    const long allocations = Allocations() - before;
    state.counters["allocs_per_iter"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["events/step"] =
        benchmark::Counter(static_cast<double>(events) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WorldStep)->Arg(100)->Arg(300)->Unit(benchmark::kMicrosecond);

// The same crowd as components in a scene: the system's sync from transforms, the callbacks'
// hand-out and the write-back of dynamic bodies, through the engine's frame.
void BM_SceneFixedStep(benchmark::State& state) {
    const auto data = std::filesystem::temp_directory_path() / "trapline-physics-bench";
    std::filesystem::create_directories(data);
    Platform platform; // made before the engine, gone after it
    Engine engine(EngineSettings{data, data, "scenes/build.json", 1});
    Scene& scene = engine.GetScene();
    SceneObject& ground = scene.CreateObject("Ground");
    ground.SetLayer(GROUND);
    ground.GetTransform().SetPosition({0, -0.5f, TRACK_LENGTH * 0.5f});
    ground.Add<BoxCollider>().SetSize({20, 1, TRACK_LENGTH});
    std::vector<SceneObject*> runners;
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        SceneObject& o = scene.CreateObject("Runner");
        o.SetLayer(ENEMY);
        o.GetTransform().SetPosition(RunnerPosition(i, 0));
        auto& capsule = o.Add<CapsuleCollider>();
        capsule.SetRadius(0.3f);
        capsule.SetHeight(1.8f);
        capsule.SetCenter({0, 0.9f, 0});
        o.Add<PhysicsBody>().SetKinematic(true);
        runners.push_back(&o);
    }
    int step = 0;
    auto frame = [&] {
        ++step;
        for (int i = 0; i < count; ++i)
            if (i % 50 != 0)
                runners[static_cast<size_t>(i)]->GetTransform().SetPosition(RunnerPosition(i, step));
        if (step % 120 == 0)
            for (int i = 0; i < count; i += 50) {
                PhysicsBody* body = runners[static_cast<size_t>(i)]->Get<PhysicsBody>();
                body->SetKinematic(!body->IsKinematic());
                if (!body->IsKinematic()) body->AddVelocityChange({0, 3, 2});
            }
        engine.Frame(DT);
    };
    for (int i = 0; i < 600; ++i)
        frame();
    const long before = Allocations();
    for (auto _ : state)
        frame();
    state.counters["allocs_per_iter"] = benchmark::Counter(static_cast<double>(Allocations() - before) /
                                                           static_cast<double>(state.iterations()));
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
}
BENCHMARK(BM_SceneFixedStep)->Arg(300)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
