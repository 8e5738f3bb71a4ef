#pragma once
// A static triangle-mesh collider: triangles given in the data file (`_vertices`, and
// `_indices` three per triangle), or, when there are none, a procedural mesh by name (`_shape`:
// "box", "cylinder", ... at unit size, sized by the object's scale). A mesh collider never moves
// dynamically; with a body it is kinematic.

#include "platform/physics/Collider.h"

#include <string>
#include <vector>

namespace tl {

class MeshCollider : public Collider {
public:
    void SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices);
    void SetProceduralShape(std::string shape);
    const std::vector<glm::vec3>& Vertices() const { return _vertices; }
    const std::vector<int>& Indices() const { return _indices; }
    const std::string& ProceduralShape() const { return _shape; }

    ShapeDesc Shape() const override;

    static void Reflect(TypeBuilder<MeshCollider>& t) {
        t.Field("_vertices", &MeshCollider::_vertices)
            .Field("_indices", &MeshCollider::_indices)
            .Field("_shape", &MeshCollider::_shape);
    }

private:
    std::vector<glm::vec3> _vertices;
    std::vector<int> _indices;
    std::string _shape;
};

} // namespace tl
