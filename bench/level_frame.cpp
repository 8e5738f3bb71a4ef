// Level 1 with 300 stickmen running down its track, as BM_LevelOneFrame measures it, in a plain
// program with no benchmark library: the same source is built natively and for WebAssembly (run
// under Node), so the two frame times can be read side by side on one machine.
//   build/release/level_frame [stickmen] [frames]
//   node build/web/game/level_frame.js [stickmen] [frames]

#include "LevelCrowd.h"
#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "support/AllTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

using namespace tl;

int main(int argc, char** argv) {
    const int n = argc > 1 ? std::atoi(argv[1]) : 300;
    const int frames = argc > 2 ? std::atoi(argv[2]) : 1200;
    Log::SetLevel(LogLevel::Error);
    const auto data = std::filesystem::temp_directory_path() / "trapline-level-frame";
    Platform platform; // made before the engine, gone after it
    Engine engine(
        EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", data, "scenes/build.json", 7});
    if (const auto error = test::LoadGameLevel(engine, 1)) {
        std::fprintf(stderr, "level_frame: level 1 does not load: %s\n", error->c_str());
        return 1;
    }
    engine.Frame(1.0f / 60.0f);
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    LevelCrowd crowd(n, 3.0f); // 1 m off each kerb of the 8 m track
    crowd.WarmUp(engine);
    std::vector<double> times;
    times.reserve(size_t(frames));
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.Frame(1.0f / 60.0f);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        crowd.Recycle();
    }
    std::sort(times.begin(), times.end());
    double sum = 0.0;
    for (double t : times)
        sum += t;
    std::printf("level 1, %d stickmen, %d frames: median %.0f us, mean %.0f us, p99 %.0f us\n", n, frames,
                times[times.size() / 2], sum / double(times.size()), times[times.size() * 99 / 100]);
    return 0;
}
