// The master mix's limiter, as the mixer's thread runs it on every buffer it sends the device.
//   BM_MasterLimiter/N: one buffer of N stereo frames of a loud mix (the limiter at work).
// Reports allocations per buffer (allocs_per_iter; the audio thread must not allocate) and the
// playing time of one buffer (buffer_seconds), to set the time per buffer against.

#include "AllocationCounter.h"

#include "app/MixerAudio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {

constexpr int RATE = 44100;

void BM_MasterLimiter(benchmark::State& state) {
    const int frames = int(state.range(0));
    std::vector<int16_t> loud(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) // two sounds a fifth apart at the mixer's full headroomed level
        loud[size_t(f) * 2] = loud[size_t(f) * 2 + 1] =
            int16_t(16000.0 * (std::sin(f * 0.0627) + std::sin(f * 0.094)));
    std::vector<int16_t> buffer = loud;
    tl::MasterLimiter limiter(RATE, 2);
    limiter.Process(buffer.data(), frames); // warm-up
    const long long before = bench::g_allocations.load();
    for (auto _ : state) {
        state.PauseTiming();
        buffer = loud;
        state.ResumeTiming();
        limiter.Process(buffer.data(), frames);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(bench::g_allocations.load() - before), benchmark::Counter::kAvgIterations);
    state.counters["buffer_seconds"] = double(frames) / RATE;
}
BENCHMARK(BM_MasterLimiter)->Arg(1024)->Arg(4096);

} // namespace

BENCHMARK_MAIN();
