/*
 * Reads the scene list through the asset cache and checks that each entry is an existing file
 * before returning it. Each step runs only if the ones before it recorded no error in the context,
 * and `error` is written only on failure.
 */
#include "platform/scene/BuildList.h"

#include "platform/scene/AssetCache.h"

#include <nlohmann/json.hpp>

namespace tl {

std::optional<BuildList> BuildList::Load(AssetCache& assets, std::string_view file, LoadError& error) {
    // The context carries the list's own name, so LoadJson reports a missing list as an error of
    // that file and not of one referring to it. No scene is needed to read plain strings.
    LoadContext ctx{std::string(file), nullptr, &assets};
    const Json* json = assets.LoadJson(file, ctx);
    BuildList list;
    if (json) {
        if (!json->is_object() || !json->contains("scenes")) {
            ctx.Fail("an object {\"scenes\": [\"scenes/start.json\", ...]}");
        } else {
            auto k = ctx.Key("scenes");
            // Emptiness is tested only after a successful read, so a wrong type keeps its own
            // message.
            if (FieldIO<std::vector<std::string>>::Read((*json)["scenes"], list.scenes, ctx) &&
                list.scenes.empty())
                ctx.Fail("at least one scene");
            // A listed scene that is not there fails here, naming its place in the list.
            for (size_t i = 0; i < list.scenes.size() && !ctx.Failed(); ++i) {
                auto ki = ctx.Index(i);
                const auto path = assets.Resolve(list.scenes[i]);
                std::error_code ec;
                // The folder test comes before the general one, which would call a folder a
                // missing file.
                if (!path)
                    ctx.Fail("a file name inside the assets folder");
                else if (std::filesystem::is_directory(*path, ec))
                    ctx.Fail("the name of a scene file (\"" + list.scenes[i] + "\" is a folder)");
                else if (!std::filesystem::is_regular_file(*path, ec))
                    ctx.FailBecause("no such file");
            }
        }
    }
    if (ctx.Failed()) {
        error = *ctx.Error();
        return std::nullopt;
    }
    return list;
}

} // namespace tl
