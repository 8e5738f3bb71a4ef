/*
 * Brings mesh descriptions into a canonical form and converts shapes to and from their text names.
 * Normalized starts from zeroed parameters and copies back just what the shape uses, so a box with
 * radius 0.5 and one with radius 2 compare equal. The name table serves both directions of the
 * lookup.
 */
#include "platform/geometry/MeshDesc.h"

#include <algorithm>

namespace tl {

namespace {
constexpr std::pair<std::string_view, MeshShape> SHAPE_NAMES[] = {
    {"box", MeshShape::Box},
    {"sphere", MeshShape::Sphere},
    {"capsule", MeshShape::Capsule},
    {"cylinder", MeshShape::Cylinder},
    {"cone", MeshShape::Cone},
    {"torus", MeshShape::Torus},
    {"rounded_box", MeshShape::RoundedBox},
};
} // namespace

MeshDesc MeshDesc::Normalized() const {
    MeshDesc n;
    n.shape = shape;
    n.size = glm::vec3(0.0f);
    n.radius = n.height = n.innerRadius = 0.0f;
    n.segments = n.rings = 0;
    const int seg = std::clamp(segments, 3, 256);
    const int rng = std::clamp(rings, 1, 128);
    switch (shape) {
    case MeshShape::Box:
        n.size = size;
        break;
    case MeshShape::Sphere:
        n.radius = radius;
        n.segments = seg;
        // With a single band the outline would be just the two poles, and no triangle would have
        // any area.
        n.rings = std::max(rng, 2);
        break;
    case MeshShape::Capsule:
        n.radius = radius;
        // The height is tip to tip, so it cannot be below the two caps: radius 0.5 with height 0.6
        // becomes height 1.
        n.height = std::max(height, 2.0f * radius);
        n.segments = seg;
        n.rings = rng;
        break;
    case MeshShape::Cylinder:
    case MeshShape::Cone:
        n.radius = radius;
        n.height = height;
        n.segments = seg;
        break;
    case MeshShape::Torus:
        n.radius = radius;
        n.innerRadius = innerRadius;
        n.segments = seg;
        n.rings = std::max(rng, 3);
        break;
    case MeshShape::RoundedBox:
        n.size = size;
        // A corner can take at most half the shortest side: size (1, 2, 4) limits the radius to
        // 0.5.
        n.innerRadius = std::clamp(innerRadius, 0.0f, 0.5f * std::min({size.x, size.y, size.z}));
        n.rings = rng; // divisions of each rounded edge
        break;
    }
    return n;
}

std::optional<MeshShape> ParseMeshShape(std::string_view name) {
    // This spelling is only read; MeshShapeName gives back "rounded_box".
    if (name == "roundedbox") return MeshShape::RoundedBox;
    for (const auto& [text, shape] : SHAPE_NAMES)
        if (text == name) return shape;
    return std::nullopt;
}

std::string_view MeshShapeName(MeshShape shape) {
    for (const auto& [text, s] : SHAPE_NAMES)
        if (s == shape) return text;
    return "box";
}

} // namespace tl
