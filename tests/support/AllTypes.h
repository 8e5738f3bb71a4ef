#pragma once
// Registers every component type of the engine layer and the game, through the program's own list,
// and loads the game's own levels into a test's engine.

#include "app/AllTypes.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/scene/Engine.h"

#include <optional>
#include <string>

namespace tl::test {

inline void RegisterGameTypes() {
    RegisterAllTypesOnce();
}

// Loads level `index` of the game's build list, with the game's physics settings, into an engine
// made on the game's assets: what failed, or nothing.
inline std::optional<std::string> LoadGameLevel(Engine& engine, int index) {
    RegisterGameTypes();
    if (auto error = LoadPhysicsSettings(engine, "data/physics.json")) return error->Message();
    if (auto error = engine.LoadBuildList()) return error->Message();
    if (auto error = engine.LoadSceneNow(index)) return error->Message();
    return std::nullopt;
}

} // namespace tl::test
