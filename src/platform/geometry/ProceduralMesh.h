#pragma once
// Builds the geometry of the procedural shapes. Every shape is centred on the origin with Y up,
// closed, with unit normals (smooth where the surface is smooth, split at hard edges).

#include "platform/geometry/MeshData.h"
#include "platform/geometry/MeshDesc.h"

namespace tl {

class ProceduralMesh {
public:
    static MeshData Build(const MeshDesc& desc);

    static MeshData Box(glm::vec3 size);
    static MeshData Sphere(float radius, int segments, int rings);
    static MeshData Capsule(float radius, float height, int segments, int rings);
    static MeshData Cylinder(float radius, float height, int segments);
    static MeshData Cone(float radius, float height, int segments);
    static MeshData Torus(float ringRadius, float tubeRadius, int segments, int rings);
    static MeshData RoundedBox(glm::vec3 size, float cornerRadius, int cornerSegments);
};

} // namespace tl
