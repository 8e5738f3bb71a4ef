/*
 * Collects walkable triangles into one shared vertex list and one index list that grow together,
 * with obstacle boxes kept apart. Each add call notes the vertex count before appending and
 * offsets its indices by it, so triangles added earlier stay valid.
 */
#include "platform/navigation/NavMeshSource.h"

namespace tl {

void NavObstacleBox::Corners(glm::vec3 (&out)[8]) const {
    for (int i = 0; i < 8; ++i) {
        // For example, i = 5 (binary 101) gives +x, -y, +z.
        const glm::vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x,
                              (i & 2) ? halfExtents.y : -halfExtents.y,
                              (i & 4) ? halfExtents.z : -halfExtents.z};
        out[i] = center + rotation * local;
    }
}

void NavMeshSource::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    const int base = static_cast<int>(_vertices.size());
    _vertices.push_back(a);
    _vertices.push_back(b);
    _vertices.push_back(c);
    _indices.push_back(base);
    _indices.push_back(base + 1);
    _indices.push_back(base + 2);
}

void NavMeshSource::AddMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
                            const glm::mat4& toWorld) {
    // Must be read before the vertices go in: with 10 already stored, the mesh's index 0 becomes
    // 10.
    const int base = static_cast<int>(_vertices.size());
    for (const glm::vec3& v : vertices)
        _vertices.push_back(glm::vec3(toWorld * glm::vec4(v, 1.0f)));
    // A mirroring transform flips the winding; keep normals pointing the same way in the world.
    const bool mirrored = glm::determinant(glm::mat3(toWorld)) < 0.0f;
    // Leftover indices that don't fill a triangle are dropped: 8 indices give 6, so two triangles.
    const size_t whole = indices.size() - indices.size() % 3;
    for (size_t i = 0; i < whole; i += 3) {
        _indices.push_back(base + indices[i]);
        _indices.push_back(base + indices[mirrored ? i + 2 : i + 1]);
        _indices.push_back(base + indices[mirrored ? i + 1 : i + 2]);
    }
}

void NavMeshSource::AddBox(const glm::vec3& center, const glm::vec3& halfExtents, const glm::quat& rotation) {
    glm::vec3 corners[8];
    NavObstacleBox{center, halfExtents, rotation}.Corners(corners);
    // The 12 triangles share these eight vertices, so a box adds 8 vertices and 36 indices; the
    // corner order must match TRIANGLES.
    const int base = static_cast<int>(_vertices.size());
    _vertices.insert(_vertices.end(), std::begin(corners), std::end(corners));
    for (const auto& tri : NavObstacleBox::TRIANGLES)
        for (int corner : tri)
            _indices.push_back(base + corner);
}

void NavMeshSource::Clear() {
    _vertices.clear();
    _indices.clear();
    _obstacles.clear();
}

} // namespace tl
