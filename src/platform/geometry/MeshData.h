#pragma once
// The geometry of one mesh, as the renderer uploads it and the physics builds colliders from it:
// indexed triangles with a normal and a texture coordinate per vertex. Triangles wind so that
// cross(b - a, c - a) points out of the surface (in the left-handed world that is clockwise as seen
// from the outside).

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <vector>

namespace tl {

struct MeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};

    size_t VertexCount() const { return positions.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }
    void ComputeBounds();
};

} // namespace tl
