#pragma once
// How a surface looks: a shader name, named colour and float properties ("_Color",
// "_Emission", ...) and how it blends. A Material is a plain value: renderers copy it to get
// their own instance, so changing one renderer's colour never touches another's.

#include "platform/math/Color.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tl {

enum class BlendMode : uint8_t { Opaque, Alpha, Additive };

// How the backend lights a surface; derived from the shader name.
enum class ShadingModel : uint8_t { Lit, Unlit };

inline constexpr std::string_view COLOR_PROPERTY = "_Color";
inline constexpr std::string_view EMISSION_PROPERTY = "_Emission";

class Material {
public:
    Material() = default;
    explicit Material(std::string shader, Color color = COLOR_WHITE);

    // Shader and blending
    const std::string& Shader() const { return _shader; }
    void SetShader(std::string shader);
    // Shader names containing "Unlit" draw without lighting; everything else is Lambert-lit.
    ShadingModel Shading() const { return _shading; }
    BlendMode Blend() const { return _blend; }
    void SetBlend(BlendMode blend) { _blend = blend; }
    bool IsTransparent() const { return _blend != BlendMode::Opaque; }

    // Named properties
    void SetColor(std::string_view name, Color value);
    Color GetColor(std::string_view name, Color fallback = COLOR_BLACK) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;

    // "_Color" (white when unset) and "_Emission" (black when unset), the two the backend reads.
    Color MainColor() const { return GetColor(COLOR_PROPERTY, COLOR_WHITE); }
    void SetMainColor(Color c) { SetColor(COLOR_PROPERTY, c); }
    Color Emission() const { return GetColor(EMISSION_PROPERTY, COLOR_BLACK); }

    bool operator==(const Material&) const = default;

private:
    std::string _shader = "Standard";
    ShadingModel _shading = ShadingModel::Lit;
    BlendMode _blend = BlendMode::Opaque;
    std::vector<std::pair<std::string, Color>> _colors; // few entries: a flat list beats a map
    std::vector<std::pair<std::string, float>> _floats;
};

} // namespace tl
