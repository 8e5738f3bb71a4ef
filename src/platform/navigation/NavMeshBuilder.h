#pragma once
// Turns walkable triangles and obstacle boxes into a single-tile NavMesh (Recast voxelisation,
// obstacles rasterised as solid and their footprints cleared, the walkable area eroded by the
// agent radius). The same input gives a byte-identical mesh.

#include "platform/navigation/NavMeshSettings.h"

#include <memory>
#include <string>

namespace tl {

class NavMesh;
class NavMeshSource;

struct NavMeshBuildStats {
    double milliseconds = 0.0;
    int gridWidth = 0;
    int gridDepth = 0;
    int polygons = 0;
    int vertices = 0;
};

struct NavMeshBuildResult {
    std::unique_ptr<NavMesh> mesh; // null when the build failed
    std::string error;             // why it failed, empty on success
    NavMeshBuildStats stats;

    NavMeshBuildResult();
    NavMeshBuildResult(NavMeshBuildResult&&) noexcept;
    NavMeshBuildResult& operator=(NavMeshBuildResult&&) noexcept;
    ~NavMeshBuildResult();
};

class NavMeshBuilder {
public:
    // Fails with a message (never throws) on empty or malformed input, settings out of range, or
    // geometry with no walkable area left after erosion.
    static NavMeshBuildResult Build(const NavMeshSource& source, const NavMeshSettings& settings = {});
};

} // namespace tl
