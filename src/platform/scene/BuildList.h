#pragma once
// The numbered list of scenes (assets/scenes/build.json: {"scenes": ["scenes/start.json", ...]}).
// Scene 0 is the start scene; 1 to N-1 are the levels.

#include "platform/scene/LoadContext.h"

#include <optional>
#include <string>
#include <vector>

namespace tl {

class AssetCache;

struct BuildList {
    std::vector<std::string> scenes;

    int Count() const { return static_cast<int>(scenes.size()); }
    static std::optional<BuildList> Load(AssetCache& assets, std::string_view file, LoadError& error);
};

} // namespace tl
