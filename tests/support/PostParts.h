#pragma once
// The parts a trap post cannot work without (its column with the two-slot renderer, its base, and
// its pulsing ring and marker), for tests that need a post to tap but none of the trap models of
// the real post prefab.

#include <nlohmann/json.hpp>

#include <string>

namespace tl::test {

// `post` is the description of a top-level object with a "TrapPost" component: points that
// component at its parts, adds the pulsator beside it and the parts as children.
template <class Json> void AddPostParts(Json& post) {
    const std::string at = post["name"].template get<std::string>() + "/";
    for (Json& c : post["components"])
        if (c["type"] == "TrapPost") {
            c["_post"] = {{"ref", at + "Column"}};
            c["_base"] = {{"ref", at + "Base"}};
            c["_pulsator"] = {{"ref", at.substr(0, at.size() - 1)}};
            c["_postRenderer"] = {{"ref", at + "Column/Pillar"}};
        }
    post["components"].push_back({{"type", "PostPulsator"},
                                  {"_pulsatingModel", {{"ref", at + "Column/Highlight"}}},
                                  {"_pulsatingSprite", {{"ref", at + "Column/Marker"}}}});
    const Json twoSlots = {{"type", "MeshRenderer"},
                           {"_materials", {{{"shader", "Lit"}}, {{"shader", "Lit"}}}}};
    post["children"].push_back({{"name", "Base"}});
    post["children"].push_back({{"name", "Column"},
                                {"children",
                                 {{{"name", "Pillar"}, {"components", {twoSlots}}},
                                  {{"name", "Highlight"}},
                                  {{"name", "Marker"}}}}});
}

} // namespace tl::test
