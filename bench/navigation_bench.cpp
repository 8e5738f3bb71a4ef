// Navigation costs: building the track's navmesh (budget: well under 50 ms) and stepping a crowd
// of running stickmen (part of the 1 ms frame budget at 300 agents), plus heap allocations per
// step after warm-up (goal: none).

#include "platform/navigation/NavCrowd.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshBuilder.h"
#include "platform/navigation/NavMeshSource.h"

#include "AllocationCounter.h"

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <new>

namespace {} // namespace

namespace {

using namespace tl;

// A 20 x 60 m track with a wall leaving a gap, two posts and a turned block.
NavMeshSource Track() {
    NavMeshSource source;
    source.AddBox({0.0f, -0.25f, 30.0f}, {10.0f, 0.25f, 30.0f});
    source.AddObstacle({{-3.0f, 1.0f, 30.0f}, {7.0f, 1.0f, 0.5f}});
    source.AddObstacle({{-4.0f, 1.5f, 15.0f}, {0.5f, 1.5f, 0.5f}});
    source.AddObstacle({{4.0f, 1.5f, 20.0f}, {0.5f, 1.5f, 0.5f}});
    source.AddObstacle(
        {{4.0f, 0.75f, 45.0f}, {1.5f, 0.75f, 1.0f}, glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0))});
    return source;
}

void BM_BuildTrackNavMesh(benchmark::State& state) {
    const NavMeshSource source = Track();
    NavMeshSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.0f;
    settings.partition = state.range(1) ? NavPartition::Monotone : NavPartition::Watershed;
    int polygons = 0;
    for (auto _ : state) {
        NavMeshBuildResult built = NavMeshBuilder::Build(source, settings);
        if (!built.mesh) state.SkipWithError(built.error.c_str());
        polygons = built.stats.polygons;
        benchmark::DoNotOptimize(built.mesh);
    }
    state.counters["polygons"] = polygons;
}
BENCHMARK(BM_BuildTrackNavMesh)
    ->ArgsProduct({{20, 15, 10}, {0, 1}})
    ->ArgNames({"cell_cm", "monotone"})
    ->Unit(benchmark::kMillisecond);

// An open run like a level's: posts along both sides of a 20 x 60 m track, no funnel.
NavMeshSource OpenTrack() {
    NavMeshSource source;
    source.AddBox({0.0f, -0.25f, 30.0f}, {10.0f, 0.25f, 30.0f});
    for (int i = 0; i < 4; ++i) {
        source.AddObstacle({{-6.0f, 1.5f, 10.0f + 12.0f * i}, {0.6f, 1.5f, 0.6f}});
        source.AddObstacle({{6.0f, 1.5f, 16.0f + 12.0f * i}, {0.6f, 1.5f, 0.6f}});
    }
    return source;
}

// `agents` stickmen run down the track to the far end; each that arrives starts again at the
// top, so the crowd stays as busy as in a wave. `jam` sends them all through the wall's gap
// instead: the worst case, every agent pressed against its neighbours.
void BM_CrowdUpdate(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool jam = state.range(1) != 0;
    NavMeshBuildResult built = NavMeshBuilder::Build(jam ? Track() : OpenTrack());
    NavCrowd crowd(*built.mesh);
    std::vector<NavAgentId> ids;
    // Open run: ten lanes 2 m apart, rows 1.8 m apart (about 4 m^2 per stickman over the track).
    // Jam: rows of 31 shoulder to shoulder, all heading for the same gap.
    auto start = [jam](int i) {
        return jam ? glm::vec3(-9.0f + 0.6f * (i % 31), 0.0f, 1.0f + 0.8f * ((i / 31) % 10))
                   : glm::vec3(-9.0f + 2.0f * (i % 10) + 0.1f * (i % 7), 0.0f, 1.0f + 0.2f * (i % 5));
    };
    auto goal = [jam](int i) {
        return jam ? glm::vec3(-8.0f + 0.53f * (i % 31), 0.0f, 58.0f)
                   : glm::vec3(-9.0f + 2.0f * (i % 10), 0.0f, 58.0f);
    };
    for (int i = 0; i < count; ++i) {
        NavAgentParams p;
        p.speed = 3.0f + 0.01f * (i % 50);
        p.avoidancePriority = (i * 37) % 100;
        const glm::vec3 at =
            jam ? start(i) : start(i) + glm::vec3(0.0f, 0.0f, 54.0f * static_cast<float>(i / 10) / 30.0f);
        ids.push_back(crowd.AddAgent(at, p));
        crowd.SetDestination(ids.back(), goal(i));
    }
    auto step = [&] {
        crowd.Update(1.0f / 60.0f);
        for (int i = 0; i < count; ++i)
            if (crowd.Position(ids[i]).z > 55.0f) {
                crowd.Warp(ids[i], start(i));
                crowd.SetDestination(ids[i], goal(i));
            }
    };
    // Warm-up: the paths are planned and the wave has spread.
    for (int i = 0; i < 600; ++i)
        step();
    const long allocationsBefore = static_cast<long>(bench::g_allocations.load());
    long steps = 0;
    for (auto _ : state) {
        step();
        ++steps;
    }
    state.counters["allocs_per_iter"] =
        static_cast<double>(static_cast<long>(bench::g_allocations.load()) - allocationsBefore) /
        static_cast<double>(steps ? steps : 1);
}
BENCHMARK(BM_CrowdUpdate)
    ->ArgNames({"agents", "jam"})
    ->ArgsProduct({{100, 300}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// A track as wide as keeps the open run's density (about 4 m^2 per stickman) for `agents`,
// posts along both sides.
NavMeshSource WideTrack(int agents) {
    const float halfWidth = std::max(10.0f, 10.0f * static_cast<float>(agents) / 300.0f);
    NavMeshSource source;
    source.AddBox({0.0f, -0.25f, 30.0f}, {halfWidth, 0.25f, 30.0f});
    for (int i = 0; i < 4; ++i) {
        source.AddObstacle({{-halfWidth + 4.0f, 1.5f, 10.0f + 12.0f * i}, {0.6f, 1.5f, 0.6f}});
        source.AddObstacle({{halfWidth - 4.0f, 1.5f, 16.0f + 12.0f * i}, {0.6f, 1.5f, 0.6f}});
    }
    return source;
}

// One measured Update on its own, so an instruction count can be limited to it:
//   valgrind --tool=callgrind --toggle-collect='*MeasuredUpdate*' build/release/navigation_bench
[[gnu::noinline]] void MeasuredUpdate(NavCrowd& crowd) {
    crowd.Update(1.0f / 60.0f);
    benchmark::ClobberMemory();
}

// The levels' stepping at scale: `agents` stickmen on a track widened to keep their density,
// stepped Staggered in three groups, with at most `per_step` agents stepped per Update (0: no
// limit). Counters: groups (taking turns at the end) and allocs_per_iter.
void BM_StaggeredCrowdAtScale(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    NavMeshBuildResult built = NavMeshBuilder::Build(WideTrack(count));
    if (!built.mesh) {
        state.SkipWithError(built.error.c_str());
        return;
    }
    NavCrowdSettings settings;
    settings.capacity = 512;
    settings.stepping = NavCrowdStepping::Staggered;
    settings.slices = 3;
    settings.agentsPerStep = static_cast<int>(state.range(1));
    NavCrowd crowd(*built.mesh, settings);
    const int lanes = std::max(10, count / 30);
    const float left = -static_cast<float>(lanes) + 1.0f;
    auto start = [&](int i) {
        return glm::vec3(left + 2.0f * static_cast<float>(i % lanes) + 0.1f * (i % 7), 0.0f,
                         1.0f + 0.2f * (i % 5));
    };
    auto goal = [&](int i) { return glm::vec3(left + 2.0f * static_cast<float>(i % lanes), 0.0f, 58.0f); };
    std::vector<NavAgentId> ids;
    for (int i = 0; i < count; ++i) {
        NavAgentParams p;
        p.speed = 3.0f + 0.01f * (i % 50);
        p.avoidancePriority = (i * 37) % 100;
        const float row = static_cast<float>(i / lanes) / static_cast<float>((count + lanes - 1) / lanes);
        ids.push_back(crowd.AddAgent(start(i) + glm::vec3(0.0f, 0.0f, 54.0f * row), p));
        crowd.SetDestination(ids.back(), goal(i));
    }
    auto recycle = [&] {
        for (int i = 0; i < count; ++i)
            if (crowd.Position(ids[i]).z > 55.0f) {
                crowd.Warp(ids[i], start(i));
                crowd.SetDestination(ids[i], goal(i));
            }
    };
    for (int i = 0; i < 300; ++i) {
        crowd.Update(1.0f / 60.0f);
        recycle();
    }
    const long allocationsBefore = static_cast<long>(bench::g_allocations.load());
    long steps = 0;
    for (auto _ : state) {
        MeasuredUpdate(crowd);
        recycle();
        ++steps;
    }
    state.counters["allocs_per_iter"] =
        static_cast<double>(static_cast<long>(bench::g_allocations.load()) - allocationsBefore) /
        static_cast<double>(steps ? steps : 1);
    state.counters["groups"] = crowd.Groups();
}
BENCHMARK(BM_StaggeredCrowdAtScale)
    ->ArgNames({"agents", "per_step"})
    ->ArgsProduct({{300, 1000, 3000}, {0, 150, 250}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
