/*
 * Turns asset names into paths under the root, parses each JSON file once and checks the form of
 * asset references. A reference passes through ReadAssetName to the header's Load, which calls
 * LoadJson, which calls Resolve. Errors are recorded in the caller's LoadContext and failures are
 * not cached, so a later request reads the file again.
 */
#include "platform/scene/AssetCache.h"

#include "platform/storage/SafeRead.h"

#include <nlohmann/json.hpp>

namespace tl {

AssetCache::AssetCache(std::filesystem::path root) : _root(std::move(root)) {}

AssetCache::~AssetCache() = default;

// Typed assets already handed out live on through their shared pointers, but the raw pointers
// LoadJson returned are invalid after this.
void AssetCache::Clear() {
    _assets.clear();
    _json.clear();
}

// Normalizing first exposes names that climb out: "data/../ui/a.json" becomes "ui/a.json" and
// passes, "data/../../a.json" becomes "../a.json" and is refused. The empty test must come before
// begin() is dereferenced.
std::optional<std::filesystem::path> AssetCache::Resolve(std::string_view name) const {
    const std::filesystem::path rel = std::filesystem::path(name).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
    return _root / rel;
}

const Json* AssetCache::LoadJson(std::string_view name, LoadContext& ctx) {
    // The key is the name as written, so two spellings of one path are parsed and stored
    // separately.
    if (auto it = _json.find(name); it != _json.end()) return it->second.get();
    const auto path = Resolve(name);
    if (!path)
        return ctx.Fail("a file name inside the assets folder (got \"" + std::string(name) + "\")"), nullptr;
    FileText file = ReadRegularFile(*path, ASSET_FILE_LIMIT);
    if (file.status == ReadStatus::Missing) {
        // Named from where it is referred to: the referring file and the key that names it.
        if (ctx.File() == name)
            return ctx.Fail(LoadError{std::string(name), "", "no such file", true}), nullptr;
        return ctx.FailBecause("no such file \"" + std::string(name) + "\""), nullptr;
    }
    std::error_code ec;
    if (file.status == ReadStatus::NotRegular && std::filesystem::is_directory(*path, ec)) {
        // A folder is a wrong name in the referring file, as a missing file is.
        if (ctx.File() == name)
            return ctx.Fail(LoadError{std::string(name), "", "a folder, not a data file", true}), nullptr;
        return ctx.Fail("the name of a data file (\"" + std::string(name) + "\" is a folder)"), nullptr;
    }
    if (!file.Ok())
        return ctx.Fail(LoadError{std::string(name), "", "a readable file: " + file.reason}), nullptr;
    std::string error;
    std::optional<Json> json = ParseJsonText(file.text, error);
    if (!json) return ctx.Fail(LoadError{std::string(name), "", "valid JSON: " + error}), nullptr;
    return _json.emplace(std::string(name), std::make_unique<Json>(std::move(*json))).first->second.get();
}

namespace detail {

// A null reference succeeds with `name` untouched, even without an asset cache. Otherwise `name`
// points into the string held by `v` and is valid only as long as that is.
bool ReadAssetName(const Json& v, std::string_view& name, bool& isNull, LoadContext& ctx) {
    isNull = v.is_null();
    if (isNull) return true;
    if (!v.is_object() || !v.contains("asset") || !v["asset"].is_string())
        return ctx.Fail("an asset reference {\"asset\": \"folder/file.json\"}");
    if (!ctx.Assets()) return ctx.Fail("no asset folder to load from");
    name = v["asset"].get_ref<const std::string&>();
    return true;
}

} // namespace detail

} // namespace tl
