/*
 * Collects the scene's switched-on colliders into walkable triangles and obstacle boxes.
 */
#include "platform/physics/NavigationGeometry.h"

#include "platform/scene/Scene.h"

namespace tl {

void NavigationGeometry::Clear() {
    vertices.clear();
    indices.clear();
    obstacles.clear();
}

void NavigationGeometry::Gather(const Scene& scene) {
    Clear();
    std::vector<Collider*> colliders;
    scene.FindAll<Collider>(colliders);
    for (const Collider* c : colliders) {
        if (!c->IsActiveAndEnabled()) continue;
        // The two tests are independent, so a collider marked both ways adds its triangles and its
        // box.
        if (c->Walkable()) c->AppendWorldTriangles(vertices, indices);
        if (c->Obstacle()) obstacles.push_back(c->WorldBox());
    }
}

} // namespace tl
