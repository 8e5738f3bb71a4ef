#include "platform/scene/AssetCache.h"

#include <fstream>
#include <sstream>

namespace tl {

std::optional<std::filesystem::path> AssetCache::Resolve(std::string_view name) const {
    const std::filesystem::path rel = std::filesystem::path(name).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
    return _root / rel;
}

const Json* AssetCache::LoadJson(std::string_view name, LoadContext& ctx) {
    if (auto it = _json.find(name); it != _json.end()) return &it->second;
    const auto path = Resolve(name);
    if (!path) return ctx.Fail("a file name inside the assets folder (got \"" + std::string(name) + "\")"), nullptr;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return ctx.Fail("a readable file \"" + path->string() + "\""), nullptr;
    std::stringstream text;
    text << in.rdbuf();
    Json json = Json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
        LoadError e{std::string(name), "", "valid JSON (the file does not parse)"};
        try {
            (void)Json::parse(text.str());
        } catch (const Json::parse_error& err) {
            e.expected = std::string("valid JSON: ") + err.what();
        }
        ctx.Fail(e);
        return nullptr;
    }
    return &_json.emplace(std::string(name), std::move(json)).first->second;
}

} // namespace tl
