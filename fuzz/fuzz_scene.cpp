// Scenes and prefabs through the type registry, with every component type of the game: whatever
// the file holds, it loads or fails with a message naming a file, and nothing of a failed load
// is left in the scene. Prefabs and assets the input names come from the shipped assets folder.

#include "FuzzInput.h"
#include "platform/outside/Platform.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "support/AllTypes.h"

#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tl;
    auto json = fuzz::ParseInput(data, size);
    if (!json) return 0;
    static const std::filesystem::path dataFolder = [] {
        test::RegisterGameTypes();
        auto dir =
            std::filesystem::temp_directory_path() / ("trapline-fuzz-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    // A fresh engine per input, so a crash reproduces from its input alone.
    Platform platform; // made before the engine, gone after it
    Engine engine(EngineSettings{TRAPLINE_SOURCE_DIR "/assets", dataFolder, "scenes/build.json", 1});
    fuzz::Check(!LoadPhysicsSettings(engine));
    const std::optional<LoadError> error =
        SceneLoader(engine.GetScene(), engine.Assets()).LoadSceneJson(*json, "scenes/fuzz.json");
    if (error) {
        fuzz::Check(!error->file.empty());
        fuzz::Check(engine.GetScene().ObjectCount() == 0);
    }
    return 0;
}
