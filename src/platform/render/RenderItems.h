#pragma once
// The kinds of things a RenderList holds: lit meshes, particles, blob shadows and UI quads and
// text runs. All plain data, resolved for the frame (no pointers into the scene).

#include "platform/math/Color.h"
#include "platform/render/Material.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

namespace tl {

using MeshId = uint32_t;
using SpriteId = uint32_t; // 0 is the plain white sprite

// A pixel rectangle: top-left corner and size, y growing downwards.
struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    float Right() const { return x + width; }
    float Bottom() const { return y + height; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < Right() && p.y < Bottom(); }
    PixelRect Intersect(const PixelRect& other) const;
    bool operator==(const PixelRect&) const = default;
};

// A clip rectangle wide enough to never clip.
inline constexpr PixelRect NO_CLIP{-1e9f, -1e9f, 2e9f, 2e9f};

// One mesh instance. Items with the same mesh, shading and blending draw as one instanced call,
// whatever their colours.
struct MeshDrawItem {
    MeshId mesh = 0;
    ShadingModel shading = ShadingModel::Lit;
    BlendMode blend = BlendMode::Opaque;
    glm::mat4 model{1.0f};
    Color color{1.0f};
    Color emission{0.0f, 0.0f, 0.0f, 1.0f};
};

// A camera-facing quad `size` across. With stretch > 0 (and some velocity) it is a stretched
// billboard instead: size * stretch long, trailing back along the screen direction of its
// velocity from the particle's position.
struct ParticleItem {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    float size = 0.1f;
    Color color{1.0f};
    float stretch = 0.0f;
    BlendMode blend = BlendMode::Alpha;
};

// A soft dark disc on the ground under an object.
struct BlobShadowItem {
    glm::vec3 position{0.0f}; // on the ground
    float radius = 0.5f;
    float opacity = 0.5f;
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
};

enum class QuadFill : uint8_t { None, Horizontal, Vertical, Radial };

// A sprite or a flat colour in pixels of the frame.
struct UiQuadItem {
    PixelRect rect;
    Color color{1.0f};
    SpriteId sprite = 0;
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f}; // part of the sprite: u0, v0, u1, v1 (0..1 of the sprite)
    bool sliced = false;                      // keep the sprite's borders unscaled (panels)
    float borderScale = 1.0f;                 // sprite border pixels -> frame pixels when sliced
    QuadFill fill = QuadFill::None;
    float fillAmount = 1.0f;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true; // radial only
    PixelRect clip = NO_CLIP;
};

enum class TextAlign : uint8_t {
    TopLeft,
    TopCenter,
    TopRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    BottomLeft,
    BottomCenter,
    BottomRight,
};

// A run of UTF-8 text laid out inside a rectangle.
struct UiTextItem {
    std::string text;
    float pixelSize = 32.0f; // em height in frame pixels
    Color color{1.0f};
    TextAlign align = TextAlign::MiddleCenter;
    Color outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float outlineWidth = 0.0f; // frame pixels; 0 draws no outline
    bool wrap = false;         // break lines at the rectangle's width
    float lineSpacing = 1.0f;
    PixelRect rect;
    PixelRect clip = NO_CLIP;
};

} // namespace tl
