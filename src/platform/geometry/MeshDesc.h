#pragma once
// Names a procedural mesh: a shape and the parameters that shape uses. Two descriptions that
// normalise to the same value describe the same mesh, which is how the mesh library caches them.

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string_view>
#include <tuple>

namespace tl {

enum class MeshShape : uint8_t { Box, Sphere, Capsule, Cylinder, Cone, Torus, RoundedBox };

struct MeshDesc {
    MeshShape shape = MeshShape::Box;
    glm::vec3 size{1.0f};      // box and rounded box: full extents
    float radius = 0.5f;       // sphere, capsule, cylinder, cone: radius; torus: ring radius
    float height = 1.0f;       // capsule (tip to tip), cylinder, cone (base to apex): along Y
    float innerRadius = 0.15f; // torus: tube radius; rounded box: corner radius
    int segments = 24;         // divisions around Y (torus: around the ring)
    int rings = 12;            // sphere: latitude bands; capsule: bands per cap; torus: around the tube

    // The same description with the parameters its shape ignores reset and counts clamped, so
    // equal meshes have equal keys.
    MeshDesc Normalized() const;

    bool operator<(const MeshDesc& o) const {
        return std::tie(shape, size.x, size.y, size.z, radius, height, innerRadius, segments, rings) <
               std::tie(o.shape, o.size.x, o.size.y, o.size.z, o.radius, o.height, o.innerRadius, o.segments,
                        o.rings);
    }
    bool operator==(const MeshDesc& other) const = default;
};

// "box", "sphere", "capsule", "cylinder", "cone", "torus", "rounded_box" (also "roundedbox").
std::optional<MeshShape> ParseMeshShape(std::string_view name);
std::string_view MeshShapeName(MeshShape shape);

} // namespace tl
