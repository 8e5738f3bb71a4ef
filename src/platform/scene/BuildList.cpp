#include "platform/scene/BuildList.h"

#include "platform/scene/AssetCache.h"

namespace tl {

std::optional<BuildList> BuildList::Load(AssetCache& assets, std::string_view file, LoadError& error) {
    LoadContext ctx{std::string(file), nullptr, &assets};
    const Json* json = assets.LoadJson(file, ctx);
    BuildList list;
    if (json) {
        if (!json->is_object() || !json->contains("scenes")) {
            ctx.Fail("an object {\"scenes\": [\"scenes/start.json\", ...]}");
        } else {
            auto k = ctx.Key("scenes");
            if (FieldIO<std::vector<std::string>>::Read((*json)["scenes"], list.scenes, ctx) && list.scenes.empty())
                ctx.Fail("at least one scene");
        }
    }
    if (ctx.Failed()) {
        error = *ctx.Error();
        return std::nullopt;
    }
    return list;
}

} // namespace tl
