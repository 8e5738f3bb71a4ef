#include "app/Run.h"

#include "core/LevelManager.h"
#include "core/RegisterCoreTypes.h"
#include "platform/animation/RegisterAnimationTypes.h"
#include "platform/log/Log.h"
#include "platform/particles/RegisterParticleTypes.h"
#include "platform/scene/Engine.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/RegisterUiTypes.h"
#include "screens/RegisterScreensTypes.h"
#include "ui/RegisterGameUiTypes.h"

#include <cstdio>

namespace tl {

namespace {
// Past the authored levels, levels map to scenes the same way the level manager maps them.
constexpr int DEFAULT_NON_RANDOMIZABLE_RANGE = 3;
constexpr float FRAME_DELTA = 1.0f / 60.0f;
constexpr int DEFAULT_HEADLESS_FRAMES = 600;
} // namespace

void RegisterAllTypes() {
    RegisterUiTypes();
    RegisterAnimationTypes();
    RegisterParticleTypes();
    RegisterCoreTypes();
    RegisterGameUiTypes();
    RegisterScreensTypes();
}

bool StartGame(Engine& engine, int level) {
    std::optional<LoadError> error = engine.LoadBuildList();
    if (!error) {
        const int index =
            level <= 0 ? 0 : LevelManager::SelectLevel(level, engine.Builds().Count(), DEFAULT_NON_RANDOMIZABLE_RANGE);
        error = engine.LoadSceneNow(index);
    }
    if (error) {
        std::fprintf(stderr, "trapline: %s\n", error->Message().c_str());
        return false;
    }
    if (level > 0)
        if (TestLevelManager* test = TestLevelManager::Instance()) test->TestLevel = level;
    return true;
}

int Run(const CommandLine& options) {
    Log::SetLevel(options.verbose ? LogLevel::Debug : LogLevel::Info);
    RegisterAllTypes();
    EngineSettings settings;
    settings.assetsFolder = options.assetsDir;
    settings.dataFolder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    settings.seed = options.seed;
    Engine engine(settings);
    if (!options.eventsFile.empty() && !engine.Events().Open(options.eventsFile)) {
        std::fprintf(stderr, "trapline: cannot write the events file %s\n", options.eventsFile.c_str());
        return 1;
    }
    if (!StartGame(engine, options.level)) return 1;

    const int frames = options.frames >= 0 ? options.frames : DEFAULT_HEADLESS_FRAMES;
    for (int i = 0; i < frames; ++i) {
        engine.Frame(FRAME_DELTA);
        if (engine.Fault()) return 1;
    }
    return 0;
}

} // namespace tl
