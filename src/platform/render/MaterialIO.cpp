/*
 * Turns a JSON value into a Material. A string is taken as a colour for the "Standard" shader; an
 * object is read key by key on top of either a default material or a copy of the shared one named
 * by "asset". The result is built in a local and moved to the output as the last step, so a failed
 * read leaves the caller's material as it was.
 */
#include "platform/render/MaterialIO.h"

#include "platform/scene/AssetCache.h"

#include <nlohmann/json.hpp>

namespace tl {

bool FieldIO<Material>::Read(const Json& v, Material& out, LoadContext& ctx) {
    if (v.is_string()) {
        const auto color = ParseHexColor(v.get<std::string>());
        if (!color) return ctx.Fail("a material object or a colour \"#rrggbb[aa]\"");
        out = Material("Standard", *color);
        return true;
    }
    if (!v.is_object()) return ctx.Fail("a material object or a colour \"#rrggbb[aa]\"");

    Material m;
    // Looked up before the loop so that the other keys override the shared material wherever
    // "asset" stands in the object.
    if (const auto it = v.find("asset"); it != v.end()) {
        if (!ctx.Assets()) return ctx.Fail("no asset folder to load the material from");
        if (!it->is_string()) {
            auto k = ctx.Key("asset");
            return ctx.Fail("the name of a material file");
        }
        auto k = ctx.Key("asset");
        const AssetRef<Material> shared = ctx.Assets()->Load<Material>(it->get<std::string>(), ctx);
        if (!shared) return false;
        m = *shared; // a copy: the renderer's own instance
    }
    for (const auto& [key, value] : v.items()) {
        // "asset" is already dealt with, and a key starting with "#" is skipped whatever its
        // value, so it can hold a note.
        if (key == "asset" || key.starts_with("#")) continue;
        auto k = ctx.Key(key);
        if (key == "shader") {
            if (!value.is_string()) return ctx.Fail("a shader name");
            m.SetShader(value.get<std::string>());
        } else if (key == "blend") {
            const std::string b = value.is_string() ? value.get<std::string>() : "";
            if (b == "Opaque")
                m.SetBlend(BlendMode::Opaque);
            else if (b == "Alpha")
                m.SetBlend(BlendMode::Alpha);
            else if (b == "Additive")
                m.SetBlend(BlendMode::Additive);
            else
                return ctx.Fail("one of \"Opaque\", \"Alpha\", \"Additive\"");
        } else if (key.starts_with("_")) {
            // The value's JSON type picks the list, not the property's name: "_Gloss": 0.5 becomes
            // a float, "_Emission": [0.2, 0.1, 0, 1] a colour.
            if (value.is_number()) {
                float f = 0.0f;
                if (!FieldIO<float>::Read(value, f, ctx)) return false;
                m.SetFloat(key, f);
            } else {
                Color c;
                if (!FieldIO<Color>::Read(value, c, ctx)) return false;
                m.SetColor(key, c);
            }
        } else {
            return ctx.Fail("\"shader\", \"blend\", \"asset\" or a property starting with \"_\"");
        }
    }
    out = std::move(m);
    return true;
}

} // namespace tl
