#pragma once
// The input of a navmesh build: walkable triangles in world space and oriented boxes that are
// carved out of the walkable area. Callers gather it from the scene; the builder only reads it.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <span>
#include <vector>

namespace tl {

// An obstacle: an oriented box in world space (centre, half extents along its own axes,
// rotation). Nothing under or inside it is walkable, and agents keep their radius away from it.
struct NavObstacleBox {
    glm::vec3 center{0.0f};
    glm::vec3 halfExtents{0.5f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // The eight corners, bit 0 of the index picks +X, bit 1 +Y, bit 2 +Z.
    void Corners(glm::vec3 (&out)[8]) const;

    // The faces as corner triples, wound so that (b - a) x (c - a) points out of the box: that is
    // the normal Recast takes to judge a triangle's slope.
    static constexpr int TRIANGLES[12][3] = {
        {2, 6, 7}, {2, 7, 3}, // +Y
        {0, 1, 5}, {0, 5, 4}, // -Y
        {1, 3, 7}, {1, 7, 5}, // +X
        {0, 4, 6}, {0, 6, 2}, // -X
        {4, 5, 7}, {4, 7, 6}, // +Z
        {0, 2, 3}, {0, 3, 1}, // -Z
    };
};

class NavMeshSource {
public:
    // Walkable geometry
    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c);
    // Indexed triangles transformed by `toWorld`; indices are into `vertices`, three per triangle.
    void AddMesh(std::span<const glm::vec3> vertices, std::span<const int> indices,
                 const glm::mat4& toWorld = glm::mat4(1.0f));
    // All six faces of an oriented box; only faces flat enough end up walkable.
    void AddBox(const glm::vec3& center, const glm::vec3& halfExtents,
                const glm::quat& rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

    // Obstacles
    void AddObstacle(const NavObstacleBox& box) { _obstacles.push_back(box); }

    void Clear();

    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::vector<NavObstacleBox>& Obstacles() const { return _obstacles; }
    int TriangleCount() const { return static_cast<int>(_indices.size() / 3); }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    std::vector<NavObstacleBox> _obstacles;
};

} // namespace tl
