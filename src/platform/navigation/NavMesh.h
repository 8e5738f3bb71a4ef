#pragma once
// A built navigation mesh: the walkable surface as Detour polygons plus a query object for
// nearest-point and path look-ups. Made by NavMeshBuilder; a NavCrowd steers agents over it.

#include "platform/navigation/NavMeshSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace tl {

class NavMesh {
public:
    static constexpr int MAX_PATH_POLYS = 256;

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Queries. Not thread-safe: they share one query object.
    // The closest point on the surface to `position` within the box `halfExtents` around it.
    std::optional<glm::vec3> NearestPoint(const glm::vec3& position, const glm::vec3& halfExtents) const;
    // The corners of the shortest path from `from` to `to`, both ends included, each end snapped to
    // the surface within `halfExtents`. False (and `corners` empty) when an end is off the mesh.
    // When `to` cannot be reached the path ends at the closest reachable point and `partial` is set.
    bool FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                  bool* partial = nullptr, const glm::vec3& halfExtents = glm::vec3(1.0f, 2.0f, 1.0f)) const;
    // Length of the polyline `corners`.
    static float PathLength(const std::vector<glm::vec3>& corners);

    // Inspection
    int PolygonCount() const { return _polygonCount; }
    glm::vec3 BoundsMin() const { return _boundsMin; }
    glm::vec3 BoundsMax() const { return _boundsMax; }
    const NavMeshSettings& Settings() const { return _settings; }
    // FNV-1a over the tile data: two builds from the same input give the same sum.
    uint64_t Checksum() const { return _checksum; }
    // The detail surface as a triangle list (three corners each), for debug drawing and tests.
    std::vector<glm::vec3> Triangles() const;

private:
    friend class NavMeshBuilder;
    friend class NavCrowd;

    struct DetourDeleter {
        void operator()(dtNavMesh* mesh) const;
        void operator()(dtNavMeshQuery* query) const;
    };

    NavMesh() = default;

    std::unique_ptr<dtNavMesh, DetourDeleter> _mesh;
    std::unique_ptr<dtNavMeshQuery, DetourDeleter> _query;
    NavMeshSettings _settings;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    int _polygonCount = 0;
    uint64_t _checksum = 0;
};

} // namespace tl
