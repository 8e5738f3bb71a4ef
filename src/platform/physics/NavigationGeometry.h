#pragma once
// What the navigation build needs from the colliders of a scene, in world space: the triangles
// of colliders marked walkable, and the boxes of colliders marked obstacle (a sphere's or
// capsule's box). Only switched-on colliders count.

#include "platform/physics/Collider.h"

#include <vector>

namespace tl {

class Scene;

struct NavigationGeometry {
    std::vector<glm::vec3> vertices; // walkable triangles, three indices each
    std::vector<int> indices;
    std::vector<ColliderBox> obstacles;

    void Clear();
    // Replaces the contents with the scene's walkable and obstacle colliders, in scene order.
    void Gather(const Scene& scene);
};

} // namespace tl
