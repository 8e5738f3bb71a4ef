/*
 * Keeps a surface's colours and floats in two flat lists of name and value, searched from the
 * front by FindIn. The setters overwrite a found entry or append a new one, so a name stands at
 * most once in a list, and the getters return the caller's fallback when it is absent.
 */
#include "platform/render/Material.h"

namespace tl {

namespace {
template <class T> T* FindIn(std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}
template <class T>
const T* FindIn(const std::vector<std::pair<std::string, T>>& list, std::string_view name) {
    for (const auto& [key, value] : list)
        if (key == name) return &value;
    return nullptr;
}
} // namespace

Material::Material(std::string shader, Color color) {
    SetShader(std::move(shader));
    SetMainColor(color);
}

void Material::SetShader(std::string shader) {
    _shader = std::move(shader);
    // Kept in step with the name here, so Shading() needs no search. The match is case-sensitive
    // and may sit anywhere: "Custom/UnlitGlow" gives Unlit, "unlit" gives Lit.
    _shading = _shader.find("Unlit") != std::string::npos ? ShadingModel::Unlit : ShadingModel::Lit;
}

void Material::SetColor(std::string_view name, Color value) {
    // Overwriting keeps the entry's place. Order counts for operator==, which compares the lists
    // element by element.
    if (Color* c = FindIn(_colors, name))
        *c = value;
    else
        _colors.emplace_back(std::string(name), value);
}

Color Material::GetColor(std::string_view name, Color fallback) const {
    const Color* c = FindIn(_colors, name);
    return c ? *c : fallback;
}

bool Material::HasColor(std::string_view name) const {
    return FindIn(_colors, name) != nullptr;
}

void Material::SetFloat(std::string_view name, float value) {
    if (float* f = FindIn(_floats, name))
        *f = value;
    else
        _floats.emplace_back(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
    const float* f = FindIn(_floats, name);
    return f ? *f : fallback;
}

bool Material::HasFloat(std::string_view name) const {
    return FindIn(_floats, name) != nullptr;
}

} // namespace tl
