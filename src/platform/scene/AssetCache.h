#pragma once
// Loads data assets (JSON files under the assets folder) once and shares them read-only.
// A field of type AssetRef<T> is written {"asset": "data/levels.json"}; T is read from the file
// with FieldIO<T> (a plain record with Reflect, or a type with its own FieldIO).

#include "platform/scene/FieldIO.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>

namespace tl {

template <class T> using AssetRef = std::shared_ptr<const T>;

class AssetCache {
public:
    explicit AssetCache(std::filesystem::path root);
    ~AssetCache();
    AssetCache(const AssetCache&) = delete;
    AssetCache& operator=(const AssetCache&) = delete;

    const std::filesystem::path& Root() const { return _root; }
    // The file's path for a name relative to the assets folder; names may not leave the folder.
    std::optional<std::filesystem::path> Resolve(std::string_view name) const;

    // Parsed JSON of a file, cached. On failure records the error in ctx and returns nullptr.
    const Json* LoadJson(std::string_view name, LoadContext& ctx);

    template <class T> AssetRef<T> Load(std::string_view name, LoadContext& ctx) {
        const auto key = std::make_pair(std::string(name), std::type_index(typeid(T)));
        if (auto it = _assets.find(key); it != _assets.end())
            return std::static_pointer_cast<const T>(it->second);
        const Json* json = LoadJson(name, ctx);
        if (!json) return nullptr;
        LoadContext assetCtx(std::string(name), ctx.GetScene(), this);
        auto value = std::make_shared<T>();
        if (!FieldIO<T>::Read(*json, *value, assetCtx)) {
            ctx.Fail(*assetCtx.Error());
            return nullptr;
        }
        _assets.emplace(key, value);
        return value;
    }
    void Clear();

private:
    std::filesystem::path _root;
    std::map<std::pair<std::string, std::type_index>, std::shared_ptr<const void>> _assets;
    // Held by pointer so this header needs only the declaration of Json.
    std::map<std::string, std::unique_ptr<Json>, std::less<>> _json;
};

namespace detail {
// Checks an asset reference {"asset": "folder/file.json"} and gives the file's name; null is no
// asset (`isNull`). False after recording the error in ctx.
bool ReadAssetName(const Json& v, std::string_view& name, bool& isNull, LoadContext& ctx);
} // namespace detail

template <class T> struct FieldIO<AssetRef<T>> {
    static bool Read(const Json& v, AssetRef<T>& out, LoadContext& ctx) {
        std::string_view name;
        bool isNull = false;
        if (!detail::ReadAssetName(v, name, isNull, ctx)) return false;
        if (isNull) {
            out = nullptr;
            return true;
        }
        auto k = ctx.Key("asset");
        out = ctx.Assets()->template Load<T>(name, ctx);
        return out != nullptr;
    }
    static void Copy(const AssetRef<T>& from, AssetRef<T>& to, const CloneContext&) { to = from; }
};

} // namespace tl
