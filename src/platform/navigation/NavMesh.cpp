/*
 * Answers nearest-point, path and debug-drawing requests on a finished Detour mesh. The look-ups
 * snap their input to a polygon with a default filter; a path search then walks from polygon to
 * polygon and is pulled tight into corner points, whose length can be summed separately. The
 * look-ups go through the one query object, while the triangle list is read straight from the mesh
 * tiles.
 */
#include "platform/navigation/NavMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

namespace tl {

void NavMesh::DetourDeleter::operator()(dtNavMesh* mesh) const {
    dtFreeNavMesh(mesh);
}
void NavMesh::DetourDeleter::operator()(dtNavMeshQuery* query) const {
    dtFreeNavMeshQuery(query);
}

// Members go in reverse order of declaration, so the query is freed before the mesh it points
// into.
NavMesh::~NavMesh() = default;

std::optional<glm::vec3> NavMesh::NearestPoint(const glm::vec3& position,
                                               const glm::vec3& halfExtents) const {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 nearest;
    // Detour reports success even when the box holds no polygon and leaves the reference zero, so
    // both are tested before `nearest` is read.
    if (dtStatusFailed(_query->findNearestPoly(&position.x, &halfExtents.x, &filter, &ref, &nearest.x)) ||
        !ref)
        return std::nullopt;
    return nearest;
}

bool NavMesh::FindPath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners,
                       bool* partial, const glm::vec3& halfExtents) const {
    corners.clear();
    if (partial) *partial = false;
    dtQueryFilter filter;
    dtPolyRef startRef = 0, endRef = 0;
    glm::vec3 start, end;
    if (dtStatusFailed(_query->findNearestPoly(&from.x, &halfExtents.x, &filter, &startRef, &start.x)) ||
        !startRef)
        return false;
    if (dtStatusFailed(_query->findNearestPoly(&to.x, &halfExtents.x, &filter, &endRef, &end.x)) || !endRef)
        return false;

    dtPolyRef polys[MAX_PATH_POLYS];
    int polyCount = 0;
    const dtStatus status =
        _query->findPath(startRef, endRef, &start.x, &end.x, &filter, polys, &polyCount, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || polyCount == 0) return false;
    // This also happens when the route needs more than MAX_PATH_POLYS polygons: Detour then
    // returns its first part, and the path counts as partial.
    if (polys[polyCount - 1] != endRef) {
        // Unreachable: head for the closest point of the last polygon the search got to.
        _query->closestPointOnPoly(polys[polyCount - 1], &end.x, &end.x, nullptr);
        if (partial) *partial = true;
    }

    glm::vec3 straight[MAX_PATH_POLYS];
    int straightCount = 0;
    _query->findStraightPath(&start.x, &end.x, polys, polyCount, &straight[0].x, nullptr, nullptr,
                             &straightCount, MAX_PATH_POLYS);
    corners.assign(straight, straight + straightCount);
    return !corners.empty();
}

float NavMesh::PathLength(const std::vector<glm::vec3>& corners) {
    float length = 0.0f;
    // Starting at 1 makes an empty or single-point list give 0. Corners (0,0,0), (3,0,4), (3,0,10)
    // give 5 + 6 = 11.
    for (size_t i = 1; i < corners.size(); ++i)
        length += glm::distance(corners[i - 1], corners[i]);
    return length;
}

std::vector<glm::vec3> NavMesh::Triangles() const {
    std::vector<glm::vec3> out;
    const dtNavMesh& nav = *_mesh;
    for (int t = 0; t < nav.getMaxTiles(); ++t) {
        const dtMeshTile* tile = nav.getTile(t);
        if (!tile || !tile->header) continue;
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            if (poly.getType() != DT_POLYTYPE_GROUND) continue;
            const dtPolyDetail& detail = tile->detailMeshes[p];
            for (int j = 0; j < detail.triCount; ++j) {
                // Each detail triangle takes four bytes: three corner indices and one of edge
                // flags. Indices below vertCount name the polygon's own corners, the rest its
                // extra detail vertices. With vertCount 4 and vertBase 10, index 5 reads detail
                // vertex 11.
                const unsigned char* tri = &tile->detailTris[(detail.triBase + j) * 4];
                for (int k = 0; k < 3; ++k) {
                    const float* v =
                        tri[k] < poly.vertCount
                            ? &tile->verts[poly.verts[tri[k]] * 3]
                            : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
                    out.emplace_back(v[0], v[1], v[2]);
                }
            }
        }
    }
    return out;
}

} // namespace tl
