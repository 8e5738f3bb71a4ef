#pragma once
// Builds scene objects from JSON: scene files, prefab files and prefab instances with
// overrides. Objects are made first, then every component's fields are read (so references
// can point anywhere in the file), then everything is activated at once. Any error leaves the
// scene as it was and names the file, the JSON path and what was expected.
//
// Object:   {"name", "active", "layer", "keepAlive", "position", "rotation" (Euler degrees),
//            "scale", "components": [{"type": "Name", "enabled"?, <fields>}], "children": [<object>]}
// Instance: {"prefab": "prefabs/post.json", <any object key but components>,
//            "overrides": {"": {"TrapPost": {<fields>}}, "Column": {"active": false}}}
// Scene:    {"objects": [<object or instance>]}

#include "platform/scene/LoadContext.h"

#include <optional>
#include <string_view>

namespace tl {

class AssetCache;
class Scene;
class SceneObject;

class SceneLoader {
public:
    SceneLoader(Scene& scene, AssetCache& assets) : _scene(scene), _assets(assets) {}

    // Adds the objects of a scene file (a name under the assets folder) to the scene.
    std::optional<LoadError> LoadScene(std::string_view file);
    // Adds the objects described by `json` (a scene document) as if read from `file`.
    std::optional<LoadError> LoadSceneJson(const Json& json, std::string_view file);
    // Makes an instance of a prefab file under `parent`. Returns nullptr and sets `error` on failure.
    SceneObject* InstantiatePrefab(std::string_view file, SceneObject* parent,
                                   std::optional<LoadError>* error = nullptr);

private:
    Scene& _scene;
    AssetCache& _assets;
};

} // namespace tl
