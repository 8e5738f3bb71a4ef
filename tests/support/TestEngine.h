#pragma once
// A small engine for tests: its own platform (silent audio, no haptics, empty service slots), a
// fresh temporary data folder, the repository's assets folder (or a fixture folder), and helpers
// to run frames at a fixed 1/60 s.

#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"

#include <filesystem>
#include <memory>
#include <random>
#include <string>

namespace tl::test {

inline std::filesystem::path MakeTempFolder(const std::string& tag) {
    static std::mt19937_64 rng(std::random_device{}());
    auto dir = std::filesystem::temp_directory_path() / ("trapline-" + tag + "-" + std::to_string(rng()));
    std::filesystem::create_directories(dir);
    return dir;
}

// The whole text of a file a run wrote, or "" when there is none.
inline std::string ReadText(const std::filesystem::path& file) {
    return ReadWholeFile(file).value_or(std::string());
}

struct TestEngine {
    explicit TestEngine(std::filesystem::path assets = std::filesystem::path(TRAPLINE_FIXTURES),
                        uint64_t seed = 1)
        : dataFolder(MakeTempFolder("data")),
          engine(EngineSettings{std::move(assets), dataFolder, "scenes/build.json", seed}) {
        Log::SetLevel(LogLevel::Error);
        engine.Events().SetRecording(true);
    }
    ~TestEngine() {
        std::error_code ec;
        std::filesystem::remove_all(dataFolder, ec);
    }

    Scene& scene() { return engine.GetScene(); }
    void Frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine.Frame(dt);
    }

    Platform platform; // made first, gone last: the engine's components use it to the end
    std::filesystem::path dataFolder;
    Engine engine;
};

} // namespace tl::test
