/*
 * Turns a mesh collider's data into the shape description that PhysicsSystem hands to the physics
 * world. The setters only store data and call ShapeChanged; the triangles are put together anew on
 * each call to Shape.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/geometry/MeshDesc.h"
#include "platform/geometry/ProceduralMesh.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

namespace tl {

void MeshCollider::SetMesh(std::vector<glm::vec3> vertices, std::vector<int> indices) {
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    ShapeChanged();
}

void MeshCollider::SetProceduralShape(std::string shape) {
    _shape = std::move(shape);
    ShapeChanged();
}

ShapeDesc MeshCollider::Shape() const {
    // Stored vertices win even when a name is set too. With neither, this yields an empty mesh and
    // logs nothing.
    if (!_vertices.empty() || _shape.empty()) return ShapeDesc::Mesh(_vertices, _indices);
    const std::optional<MeshShape> shape = ParseMeshShape(_shape);
    if (!shape) {
        Log::Error("physics: \"{}\" names no procedural mesh (mesh collider of \"{}\")", _shape,
                   Object().Path());
        return ShapeDesc::Mesh({}, {});
    }
    MeshDesc desc;
    desc.shape = *shape;
    MeshData mesh = ProceduralMesh::Build(desc);
    std::vector<int> indices(mesh.indices.begin(), mesh.indices.end());
    return ShapeDesc::Mesh(std::move(mesh.positions), std::move(indices));
}

} // namespace tl
