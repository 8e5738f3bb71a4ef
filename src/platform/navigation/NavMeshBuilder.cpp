/*
 * Turns walkable triangles and obstacle boxes into a single-tile Detour mesh with a query ready to
 * use. Input is checked first, then voxelised with Recast, filtered, cut back around obstacles and
 * edges, split into regions, traced into polygons and packed for Detour. Each stage feeds on the
 * one before, so their order is fixed, and the large intermediates are released once nothing
 * further reads them. A failed stage ends the build with an error text and no mesh.
 */
#include "platform/navigation/NavMeshBuilder.h"

#include "platform/log/Log.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshSource.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

namespace tl {

namespace {

// Vertices go to Recast as a flat float array.
static_assert(sizeof(glm::vec3) == 3 * sizeof(float));

// Detour's default query filter skips polygons without any flag set, so walkable ones need at
// least this bit to be found by NavMesh's look-ups.
constexpr unsigned short POLY_FLAG_WALK = 1;
// Size of the query's search node pool. A path search that uses it up returns the best route found
// so far, which FindPath reports as partial.
constexpr int QUERY_MAX_NODES = 2048;
// Largest grid side we accept for one tile; beyond it the build would take far too long anyway.
constexpr int MAX_GRID_SIDE = 4096;

// Keeps Recast's last error so the build result can say what went wrong.
class BuildContext : public rcContext {
public:
    // Logging has to stay enabled, because rcContext calls doLog only then; the timers are not
    // read here.
    BuildContext() : rcContext(true) { enableTimer(false); }
    std::string lastError;

protected:
    // The text sits in a temporary buffer of the caller, so it is copied. A later error replaces
    // an earlier one, and lastError stays empty if Recast logged none.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_ERROR) lastError.assign(msg, static_cast<size_t>(len));
    }
};

// Recast objects must go back through their own free functions. One deleter with an overload per
// type lets every early return in Build release whatever has been allocated by then.
struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Returns an empty string when the input is usable, otherwise the first problem found. The
// comparisons are written as negated conditions so that NaN, which fails every comparison, is
// rejected as well.
std::string CheckInput(const NavMeshSource& source, const NavMeshSettings& s) {
    if (!(s.cellSize > 0.0f) || !(s.cellHeight > 0.0f))
        return fmt::format("cell size and height must be positive (got {}, {})", s.cellSize, s.cellHeight);
    // Keeps walkableHeight at three voxels or more after rounding up. With a cell height of 0.25
    // the lowest accepted agent is 0.75 high.
    if (!(s.agentHeight >= 3.0f * s.cellHeight))
        return fmt::format("agent height {} must be at least three cell heights", s.agentHeight);
    if (!(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f))
        return "agent radius and climb must not be negative";
    if (!(s.agentMaxSlope >= 0.0f && s.agentMaxSlope < 90.0f))
        return fmt::format("agent slope {} must be in [0, 90) degrees", s.agentMaxSlope);
    if (s.vertsPerPoly < 3 || s.vertsPerPoly > DT_VERTS_PER_POLYGON)
        return fmt::format("verts per polygon {} must be in [3, {}]", s.vertsPerPoly, DT_VERTS_PER_POLYGON);
    if (source.TriangleCount() == 0) return "no walkable triangles";
    const int vertexCount = static_cast<int>(source.Vertices().size());
    // Recast uses the indices to address the vertex array without checking them, so a bad one must
    // be stopped here. A triangle that passes also guarantees the first vertex that Build takes
    // the address of.
    for (int index : source.Indices())
        if (index < 0 || index >= vertexCount)
            return fmt::format("triangle index {} out of range (vertices: {})", index, vertexCount);
    for (const glm::vec3& v : source.Vertices())
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return "vertex is not finite";
    // One infinite or NaN term makes the whole sum non-finite, so a single test covers all six
    // numbers.
    for (const NavObstacleBox& box : source.Obstacles())
        if (!std::isfinite(box.center.x + box.center.y + box.center.z + box.halfExtents.x +
                           box.halfExtents.y + box.halfExtents.z))
            return "obstacle box is not finite";
    return {};
}

// Convex hull of points in the XZ plane (monotone chain), written as (x, y, z) triples.
int FootprintHull(const glm::vec3 (&corners)[8], float (&out)[8 * 3]) {
    // Top and bottom corners of an upright box fall on the same XZ points. The `<= 0` tests below
    // drop such duplicates and points along an edge, so an upright box gives 4 points, while a
    // footprint flattened to a line or a point gives 2, which the caller skips.
    glm::vec2 pts[8];
    for (int i = 0; i < 8; ++i)
        pts[i] = {corners[i].x, corners[i].z};
    std::sort(std::begin(pts), std::end(pts),
              [](const glm::vec2& a, const glm::vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const glm::vec2& o, const glm::vec2& a, const glm::vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    glm::vec2 hull[16];
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f)
            --k;
        hull[k++] = pts[i];
    }
    // The second pass runs back from the next-to-last point, since the last already ends the first
    // chain. `lower` keeps it from popping points of that chain.
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0.0f)
            --k;
        hull[k++] = pts[i];
    }
    // The second pass ends on the starting point again, so the last entry is a repeat and is not
    // counted.
    const int n = std::min(k - 1, 8);
    for (int i = 0; i < n; ++i) {
        out[i * 3 + 0] = hull[i].x;
        // The height is unused: rcMarkConvexPolyArea gets its vertical range as separate
        // arguments.
        out[i * 3 + 1] = 0.0f;
        out[i * 3 + 2] = hull[i].y;
    }
    return n;
}

uint64_t Fnv1a(const unsigned char* data, int size) {
    uint64_t h = 14695981039346656037ull;
    for (int i = 0; i < size; ++i)
        h = (h ^ data[i]) * 1099511628211ull;
    return h;
}

} // namespace

// Defaulted here, where NavMesh is a complete type, because destroying or replacing the result's
// mesh can run its destructor.
NavMeshBuildResult::NavMeshBuildResult() = default;
NavMeshBuildResult::NavMeshBuildResult(NavMeshBuildResult&&) noexcept = default;
NavMeshBuildResult& NavMeshBuildResult::operator=(NavMeshBuildResult&&) noexcept = default;
NavMeshBuildResult::~NavMeshBuildResult() = default;

NavMeshBuildResult NavMeshBuilder::Build(const NavMeshSource& source, const NavMeshSettings& s) {
    const auto started = std::chrono::steady_clock::now();
    NavMeshBuildResult result;
    // Moves `result` out, so the caller has to return at once. The explicit move is needed because
    // `result` is captured by reference and the type has no copy. Statistics gathered before the
    // failure stay in it.
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        result.mesh.reset();
        return std::move(result);
    };
    if (std::string why = CheckInput(source, s); !why.empty()) return fail("navmesh: " + why);

    BuildContext ctx;
    const float* verts = &source.Vertices()[0].x;
    const int nverts = static_cast<int>(source.Vertices().size());
    const int* tris = source.Indices().data();
    const int ntris = source.TriangleCount();

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Height and radius round up and climb rounds down, so the voxel agent is never smaller or
    // more agile than the real one. With cells 0.3 wide and 0.2 high, height 1.7 becomes 9 voxels,
    // climb 0.5 becomes 2 and radius 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / s.cellSize);
    cfg.maxSimplificationError = s.edgeMaxError;
    // Region sizes are given as the side of a square in cells, while Recast wants an area: 8
    // becomes 64 cells.
    cfg.minRegionArea = s.regionMinSize * s.regionMinSize;
    cfg.mergeRegionArea = s.regionMergeSize * s.regionMergeSize;
    cfg.maxVertsPerPoly = s.vertsPerPoly;
    // The setting counts cells and Recast wants world units: 6 cells of 0.3 give 1.8. Below 0.9 it
    // becomes 0, which turns the extra height samples off.
    cfg.detailSampleDist = s.detailSampleDistance < 0.9f ? 0.0f : s.cellSize * s.detailSampleDistance;
    cfg.detailSampleMaxError = s.cellHeight * s.detailSampleMaxError;

    rcCalcBounds(verts, nverts, cfg.bmin, cfg.bmax);
    // Recast puts a surface on top of the voxel it falls in. Starting the grid half a voxel low
    // keeps floors at whole voxels above the lowest vertex clear of rounding at voxel borders;
    // the finished mesh is lowered by the same half voxel (see SURFACE_DROP below).
    cfg.bmin[1] -= 0.5f * cfg.ch;
    // Room above the highest floor for obstacles and the agent's clearance test.
    float top = cfg.bmax[1];
    // Obstacles raise only the top of the grid. Its sides and bottom come from the source
    // vertices, and whatever part of a box lies beyond them is clipped during rasterising.
    for (const NavObstacleBox& box : source.Obstacles()) {
        glm::vec3 corners[8];
        box.Corners(corners);
        for (const glm::vec3& c : corners)
            top = std::max(top, c.y);
    }
    cfg.bmax[1] = top + s.agentHeight;
    // In Recast, `height` is the number of cells along Z, not the vertical size. The counts are
    // stored before the limit check so that a rejected build still reports them.
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    result.stats.gridWidth = cfg.width;
    result.stats.gridDepth = cfg.height;
    if (cfg.width > MAX_GRID_SIDE || cfg.height > MAX_GRID_SIDE)
        return fail(fmt::format("navmesh: grid {} x {} cells is too large for one tile (cell size {})",
                                cfg.width, cfg.height, cfg.cs));

    // Rasterise: walkable triangles by slope, obstacles as solid unwalkable volume.
    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return fail("navmesh: could not create the heightfield");
    // rcMarkWalkableTriangles only sets the triangles that face up and are within the slope, so
    // the rest must start as unwalkable. Those are still rasterised and block space.
    std::vector<unsigned char> areas(static_cast<size_t>(ntris), RC_NULL_AREA);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, nverts, tris, ntris, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, nverts, tris, areas.data(), ntris, *solid, cfg.walkableClimb))
        return fail("navmesh: rasterising the walkable triangles failed: " + ctx.lastError);

    for (const NavObstacleBox& box : source.Obstacles()) {
        glm::vec3 corners[8];
        box.Corners(corners);
        for (const auto& t : NavObstacleBox::TRIANGLES)
            if (!rcRasterizeTriangle(&ctx, &corners[t[0]].x, &corners[t[1]].x, &corners[t[2]].x, RC_NULL_AREA,
                                     *solid, cfg.walkableClimb))
                return fail("navmesh: rasterising an obstacle failed: " + ctx.lastError);
    }

    // The order matters. The first filter makes low steps above walkable ground walkable again and
    // would undo the ledge filter if it ran after it.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return fail("navmesh: building the compact heightfield failed: " + ctx.lastError);
    // The compact heightfield holds its own copy of the open space, so the voxel spans can go
    // before the memory-hungry stages that follow.
    solid.reset();

    // A box no higher than a step would otherwise survive as walkable ground; clear every
    // footprint before eroding so that the erosion also keeps agents a radius away from it.
    for (const NavObstacleBox& box : source.Obstacles()) {
        glm::vec3 corners[8];
        box.Corners(corners);
        float hull[8 * 3];
        const int n = FootprintHull(corners, hull);
        // A footprint without area covers no cells.
        if (n < 3) continue;
        float minY = corners[0].y, maxY = corners[0].y;
        for (const glm::vec3& c : corners) {
            minY = std::min(minY, c.y);
            maxY = std::max(maxY, c.y);
        }
        // The range starts a climb below the box to catch the floor it stands on or just above,
        // and ends one voxel over its top to allow for rounding. With climb 0.4, a box whose
        // underside is at 2.0 clears from 1.6 up, so a floor at 0 beneath it stays walkable if the
        // agent fits.
        rcMarkConvexPolyArea(&ctx, hull, n, minY - s.agentMaxClimb, maxY + s.cellHeight, RC_NULL_AREA, *chf);
    }
    // Has to come before the partition, which builds regions only from cells that are still
    // walkable.
    if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return fail("navmesh: eroding the walkable area failed: " + ctx.lastError);

    // Watershed grows regions from the distance field, so that must exist first; the monotone
    // sweep needs none. The border size of 0 in both calls suits a single tile with no neighbours
    // to join.
    if (s.partition == NavPartition::Watershed) {
        if (!rcBuildDistanceField(&ctx, *chf))
            return fail("navmesh: building the distance field failed: " + ctx.lastError);
        if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
            return fail("navmesh: building regions failed: " + ctx.lastError);
    } else if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        return fail("navmesh: building regions failed: " + ctx.lastError);
    }

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return fail("navmesh: building contours failed: " + ctx.lastError);
    RecastPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *pmesh))
        return fail("navmesh: building polygons failed: " + ctx.lastError);
    RecastPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh))
        return fail("navmesh: building the height detail failed: " + ctx.lastError);
    // The height detail was the last step to sample the compact heightfield.
    chf.reset();
    contours.reset();
    // Recast does not treat an empty result as an error, and Detour would refuse it without a
    // reason, so it is caught here.
    if (pmesh->npolys == 0)
        return fail("navmesh: no walkable area is left (all too steep, too low, or within the agent radius "
                    "of an edge)");

    // Lower the surface from the voxel tops to the geometry: exact for floors at whole voxels
    // above the lowest vertex, within half a voxel elsewhere.
    const float SURFACE_DROP = 0.5f * cfg.ch;
    // Detail vertices are already in world units and have to be shifted one by one. Polygon
    // vertices are still whole voxels counted from bmin, so lowering params.bmin further down
    // moves those by the same amount.
    for (int i = 0; i < dmesh->nverts; ++i)
        dmesh->verts[i * 3 + 1] -= SURFACE_DROP;

    for (int i = 0; i < pmesh->npolys; ++i)
        pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? POLY_FLAG_WALK : 0;

    dtNavMeshCreateParams params;
    // Zeroing leaves the inputs that are not set below, such as off-mesh connections, absent.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // World units here, unlike the voxel counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::copy(pmesh->bmin, pmesh->bmin + 3, params.bmin);
    std::copy(pmesh->bmax, pmesh->bmax + 3, params.bmax);
    // For a lowest vertex at 0 and voxels 0.2 high, the grid starts at -0.1 and the floor's voxel
    // top is at 0.1. With bmin lowered to -0.2, that same vertex, one voxel up, lands at 0.
    params.bmin[1] -= SURFACE_DROP;
    params.bmax[1] -= SURFACE_DROP;
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    // The tree lets nearest-polygon look-ups skip most polygons instead of testing each one.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize))
        return fail(fmt::format("navmesh: Detour rejected the mesh ({} polygons, {} vertices)", pmesh->npolys,
                                pmesh->nverts));

    // NavMesh's constructor is private and open to this class as a friend, which std::make_unique
    // is not.
    std::unique_ptr<NavMesh> mesh(new NavMesh());
    // Taken before init, because Detour writes its polygon links into this same buffer once it
    // takes the tile.
    mesh->_checksum = Fnv1a(data, dataSize);
    mesh->_mesh.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the mesh owns the buffer once init succeeds and frees it with the
    // tile. On failure it is still ours to free.
    if (!mesh->_mesh || dtStatusFailed(mesh->_mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return fail("navmesh: Detour could not take the tile");
    }
    // The query keeps a plain pointer to the Detour mesh, so both live in the same NavMesh.
    mesh->_query.reset(dtAllocNavMeshQuery());
    if (!mesh->_query || dtStatusFailed(mesh->_query->init(mesh->_mesh.get(), QUERY_MAX_NODES)))
        return fail("navmesh: Detour could not create a query");
    mesh->_settings = s;
    mesh->_boundsMin = {params.bmin[0], params.bmin[1], params.bmin[2]};
    mesh->_boundsMax = {params.bmax[0], params.bmax[1], params.bmax[2]};
    mesh->_polygonCount = pmesh->npolys;

    result.stats.polygons = pmesh->npolys;
    result.stats.vertices = pmesh->nverts;
    result.stats.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    // Handed over last, so a result carries a mesh only when every stage has succeeded.
    result.mesh = std::move(mesh);
    return result;
}

} // namespace tl
