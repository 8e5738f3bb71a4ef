// The whole engine at the game's scale: the crowd scenario (tests/platform/engine/CrowdScenario.h)
// of N running stickmen with kinematic capsule bodies, navmesh agents and animators, every tenth
// of them thrown and brought back, measured per Engine::Frame at 1/60 s (physics fixed step
// 1/60) after warm-up. Beside it, the same work done with the libraries alone, at full rate: a
// PhysicsWorld with N kinematic capsules and the thrown tenth, a NavCrowd of N agents stepped
// every frame, and N AnimatorStates playing the runners' clip with their poses copied out. The
// two are built side by side and measured in alternation, frame for frame, so both see the same
// machine. The engine steps its crowd as the scene's navigation settings say (as the levels do:
// in turns of groups of at most 150 agents, every agent shown interpolated between its steps):
// it beats the libraries by doing less work per frame, not by skipping any. Goals at N = 300: a
// frame under 1 ms on one core, no heap allocation; at N = 1000 the engine frame at or below 0.7
// times the libraries'.
//
// Counters: median_us is the engine's median frame and raw_median_us the libraries' (the Time
// column is the mean of one of each); raw_ratio is median_us / raw_median_us; allocs_per_iter
// counts operator new and the physics library's allocator over both; mallocs_per_iter counts
// every heap block of the process (malloc itself), which also sees what the navigation library
// takes.

#include "AllocationCounter.h"

#include "../tests/platform/engine/CrowdScenario.h"

#include "platform/animation/AnimationLoader.h"
#include "platform/animation/AnimatorState.h"
#include "platform/log/Log.h"
#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <vector>

// --- Every heap block of the process, whoever asks for it (forwarded to the C library's own).

namespace {
std::atomic<long long> g_mallocs{0};
} // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);

void* malloc(size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(size_t alignment, size_t size) {
    return memalign(alignment, size);
}
int posix_memalign(void** out, size_t alignment, size_t size) {
    void* p = memalign(alignment, size);
    if (!p) return 12; // ENOMEM
    *out = p;
    return 0;
}
void free(void* p) {
    __libc_free(p);
}
}

namespace {

using namespace tl;
using test::CrowdRunner;
using test::CrowdScenario;

constexpr int WARM_UP_FRAMES = 600;
constexpr int MEASURED_FRAMES = 1200;
constexpr float DT = CrowdScenario::FRAME_DELTA;

const std::filesystem::path FIXTURES = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "tests" / "fixtures";

const bool g_setUp = [] {
    PhysicsWorld::CountLibraryAllocations();
    Log::SetLevel(LogLevel::Error);
    return true;
}();

long long Allocations() {
    return bench::g_allocations.load() + static_cast<long long>(PhysicsWorld::LibraryAllocationCount());
}

// Times each iteration on its own, so the median can be reported beside the mean.
class FrameTimes {
public:
    FrameTimes() { _samples.reserve(MEASURED_FRAMES); }
    template <class F> void Measure(F&& frame) {
        const auto start = std::chrono::steady_clock::now();
        frame();
        const auto end = std::chrono::steady_clock::now();
        _samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    double MedianMicroseconds() {
        if (_samples.empty()) return 0.0;
        const auto middle = _samples.begin() + static_cast<std::ptrdiff_t>(_samples.size() / 2);
        std::nth_element(_samples.begin(), middle, _samples.end());
        return *middle;
    }

private:
    std::vector<double> _samples;
};

// --- The libraries alone

// The scenario's work without the scene: the same track geometry and navmesh, the same agents,
// timings and throws, driven straight through NavCrowd, PhysicsWorld and AnimatorState.
class RawCrowd {
public:
    RawCrowd(int agents, uint64_t seed) : _scene(FIXTURES, 0, seed), _rng(seed) {
        NavigationSystem& navigation = _scene.GetEngine().GetScene().System<NavigationSystem>();
        NavCrowdSettings everyFrame = navigation.CrowdSettings();
        everyFrame.stepping = NavCrowdStepping::EveryStep;
        everyFrame.capacity = std::max(everyFrame.capacity, agents);
        _crowd = std::make_unique<NavCrowd>(*navigation.Mesh(), everyFrame);
        auto controller =
            AnimationLoader::LoadControllerFile((FIXTURES / "engine/runner.controller.json").string());
        if (controller.value) _controller = std::move(controller.value);
        AddStaticBox(*_scene.GetEngine().GetScene().FindObject("Ground"));
        for (Transform* obstacle :
             _scene.GetEngine().GetScene().FindObject("Obstacles")->GetTransform().Children())
            AddStaticBox(obstacle->Object());

        _agents.reserve(static_cast<size_t>(agents));
        for (int i = 0; i < agents; ++i) {
            Agent a;
            const glm::vec3 at = PlaceOnTrack(*navigation.Mesh());
            NavAgentParams params;
            params.speed = _rng.Range(3.0f, 4.0f);
            a.agent = _crowd->AddAgent(at, params);
            _crowd->SetDestination(
                a.agent, {_rng.Range(-CrowdScenario::GOAL_HALF_WIDTH, CrowdScenario::GOAL_HALF_WIDTH), 0.0f,
                          CrowdScenario::GOAL_Z});
            ColliderDesc capsule;
            capsule.shape = ShapeDesc::Capsule(0.3f, 1.8f);
            capsule.layer = 6;
            capsule.position = at + CENTER;
            a.body = _world.CreateCollider(capsule);
            BodyDesc body;
            body.kinematic = true;
            body.maxAngularVelocity = 10.0f;
            _world.AttachBody(a.body, body);
            a.thrower = i % CrowdScenario::THROWER_EVERY == 0;
            a.clock = a.thrower ? -_rng.Range(0.0f, 3.0f) : 0.0f;
            if (_controller) {
                a.animation = std::make_unique<AnimatorState>(_controller);
                a.nodes.resize(_controller->NodePaths().size());
            }
            _agents.push_back(std::move(a));
        }
    }

    void Frame() {
        for (Agent& a : _agents)
            Drive(a);
        _world.Step(DT);
        _crowd->Update(DT);
        for (Agent& a : _agents) {
            if (a.thrown) continue;
            const glm::vec3 v = _crowd->Velocity(a.agent);
            const float yaw = std::atan2(v.x, v.z);
            _world.SetPose(a.body, _crowd->Position(a.agent) + CENTER,
                           glm::angleAxis(yaw, glm::vec3(0, 1, 0)));
        }
        for (Agent& a : _agents) {
            if (!a.animation) continue;
            a.animation->Update(DT);
            const std::vector<NodePose>& pose = a.animation->Pose();
            std::copy(pose.begin(), pose.end(), a.nodes.begin());
        }
    }

    bool Animated() const { return _controller != nullptr; }

private:
    static constexpr glm::vec3 CENTER{0.0f, 0.9f, 0.0f};

    struct Agent {
        NavAgentId agent;
        ColliderId body;
        bool thrower = false;
        bool thrown = false;
        float clock = 0.0f;
        std::unique_ptr<AnimatorState> animation;
        std::vector<NodePose> nodes; // where the pose is written out
    };

    // As CrowdRunner does it, with the same timings and pushes.
    void Drive(Agent& a) {
        a.clock += DT;
        if (a.thrown) {
            if (a.clock < CrowdRunner::THROW_AFTER + CrowdRunner::LIE_FOR) return;
            const glm::vec3 start = CrowdRunner::RandomStart(_rng);
            _world.SetKinematic(a.body, true);
            _world.Teleport(a.body, start + CENTER, glm::quat(1, 0, 0, 0));
            _crowd->Warp(a.agent, start);
            _crowd->SetEnabled(a.agent, true);
            a.thrown = false;
            a.clock = 0.0f;
            return;
        }
        if (a.thrower && a.clock >= CrowdRunner::THROW_AFTER) {
            _crowd->SetEnabled(a.agent, false);
            _world.SetKinematic(a.body, false);
            const float side = _rng.Value() < 0.5f ? -1.0f : 1.0f;
            _world.AddVelocityChange(a.body, {side * CrowdRunner::THROW_SIDE * _rng.Range(0.5f, 1.0f),
                                              CrowdRunner::THROW_UP * _rng.Range(0.8f, 1.0f),
                                              _rng.Range(-1.0f, 1.0f)});
            const float torque = CrowdRunner::THROW_TORQUE;
            _world.AddTorque(a.body, {_rng.Range(-torque, torque), _rng.Range(-torque, torque),
                                      _rng.Range(-torque, torque)});
            a.thrown = true;
            return;
        }
        const glm::vec3 at = _crowd->Position(a.agent);
        const glm::vec3 goal = _crowd->Destination(a.agent);
        if (glm::distance(glm::vec2(at.x, at.z), glm::vec2(goal.x, goal.z)) <=
            CrowdRunner::ARRIVAL_DISTANCE) {
            _crowd->Warp(a.agent, CrowdRunner::RandomStart(_rng));
            a.clock = 0.0f;
        }
    }

    void AddStaticBox(const SceneObject& object) {
        const ColliderBox box = object.Get<BoxCollider>()->WorldBox();
        ColliderDesc d;
        d.shape = ShapeDesc::Box(box.halfExtents);
        d.position = box.center;
        d.rotation = box.rotation;
        d.layer = object.Layer();
        _world.CreateCollider(d);
    }

    glm::vec3 PlaceOnTrack(const NavMesh& mesh) {
        for (;;) {
            const glm::vec3 p{_rng.Range(-9.0f, 9.0f), 0.0f, _rng.Range(1.0f, 54.0f)};
            if (auto q = mesh.NearestPoint(p, {0.05f, 1.0f, 0.05f})) return *q;
        }
    }

    CrowdScenario _scene; // the loaded track: its navmesh and colliders, no runners
    Random _rng;
    PhysicsWorld _world;
    std::unique_ptr<NavCrowd> _crowd; // over the scene's navmesh
    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Agent> _agents;
};

// Both at N, one frame of each per iteration.
void BM_EngineAgainstRawLibraries(benchmark::State& state) {
    const int agents = static_cast<int>(state.range(0));
    RawCrowd raw(agents, 1);
    CrowdScenario scenario(FIXTURES, agents, 1);
    if (scenario.Error() || !raw.Animated()) {
        state.SkipWithError(scenario.Error() ? scenario.Error()->c_str()
                                             : "the runner's controller does not load");
        return;
    }
    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        raw.Frame();
        scenario.Frame();
    }
    FrameTimes rawTimes, engineTimes;
    const long long allocations = Allocations();
    const long long mallocs = g_mallocs.load();
    for (auto _ : state) {
        rawTimes.Measure([&] { raw.Frame(); });
        engineTimes.Measure([&] { scenario.Frame(); });
    }
    // Both read before the counters below take their own heap blocks.
    const long long allocationsAfter = Allocations();
    const long long mallocsAfter = g_mallocs.load();
    const double iterations = static_cast<double>(state.iterations());
    state.counters["allocs_per_iter"] = static_cast<double>(allocationsAfter - allocations) / iterations;
    state.counters["mallocs_per_iter"] = static_cast<double>(mallocsAfter - mallocs) / iterations;
    const double engine = engineTimes.MedianMicroseconds();
    const double libraries = rawTimes.MedianMicroseconds();
    state.counters["median_us"] = engine;
    state.counters["raw_median_us"] = libraries;
    if (libraries > 0.0) state.counters["raw_ratio"] = engine / libraries;
}
BENCHMARK(BM_EngineAgainstRawLibraries)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Iterations(MEASURED_FRAMES)
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
