/*
 * Fits the mesh's axis-aligned bounds to its positions as they are now, so it must run again after
 * they change.
 */
#include "platform/geometry/MeshData.h"

#include <glm/common.hpp>

namespace tl {

void MeshData::ComputeBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    // Starting from a vertex instead of zero keeps a mesh far from the origin from getting a box
    // stretched to it.
    boundsMin = boundsMax = positions[0];
    for (const glm::vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

} // namespace tl
