#pragma once
// State of one data-file load: which file, where in its JSON we are (for error messages), the
// first error met, and how references are resolved (against the scene's roots, or against the
// root of the prefab being instanced).

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tl {

// Declared only: sources that look inside a value include <nlohmann/json.hpp> themselves.
using Json = nlohmann::ordered_json;

class AssetCache;
class EngineObject;
class Scene;
class SceneObject;

struct LoadError {
    std::string file;
    std::string path;     // JSON pointer into the file, e.g. /objects/2/components/0/_speed
    std::string expected; // what should have been there
    bool plain = false;   // `expected` is a plain statement of what is wrong ("no such file")
    std::string Message() const;
};

class LoadContext {
public:
    LoadContext(std::string file, Scene* scene, AssetCache* assets)
        : _file(std::move(file)), _scene(scene), _assets(assets) {}

    const std::string& File() const { return _file; }
    Scene* GetScene() const { return _scene; }
    AssetCache* Assets() const { return _assets; }

    // JSON path bookkeeping, as a scope: `auto k = ctx.Key("speed");`
    class PathScope {
    public:
        PathScope(LoadContext& ctx, std::string part) : _ctx(ctx) { _ctx._path.push_back(std::move(part)); }
        ~PathScope() { _ctx._path.pop_back(); }
        PathScope(const PathScope&) = delete;
        PathScope& operator=(const PathScope&) = delete;

    private:
        LoadContext& _ctx;
    };
    [[nodiscard]] PathScope Key(std::string_view key) { return PathScope(*this, std::string(key)); }
    [[nodiscard]] PathScope Index(size_t i) { return PathScope(*this, std::to_string(i)); }
    std::string Path() const;
    const std::vector<std::string>& PathParts() const { return _path; }
    void SetPathParts(std::vector<std::string> parts) { _path = std::move(parts); }

    // Records the first error (later ones are consequences) and returns false.
    bool Fail(std::string expected);
    // Records what is wrong at the current path, when "expected ..." does not say it.
    bool FailBecause(std::string problem);
    // Adopts an error met while loading another file (a prefab, an asset).
    bool Fail(const LoadError& error);
    bool Failed() const { return _error.has_value(); }
    const std::optional<LoadError>& Error() const { return _error; }

    // References: "" or "." is the reference root itself (a prefab instance); otherwise a path
    // of names from the reference root, or from the scene's roots when there is none.
    void SetReferenceRoot(SceneObject* root) { _referenceRoot = root; }
    SceneObject* ReferenceRoot() const { return _referenceRoot; }
    SceneObject* ResolveObject(std::string_view path) const;

private:
    std::string _file;
    Scene* _scene;
    AssetCache* _assets;
    SceneObject* _referenceRoot = nullptr;
    std::vector<std::string> _path;
    std::optional<LoadError> _error;
};

// Maps originals to copies while a subtree is cloned, so references inside it follow the copy.
struct CloneContext {
    std::unordered_map<const EngineObject*, EngineObject*> copies;
    template <class T> T* Map(T* original) const {
        if (!original) return nullptr;
        auto it = copies.find(original);
        return it == copies.end() ? original : static_cast<T*>(it->second);
    }
};

} // namespace tl
