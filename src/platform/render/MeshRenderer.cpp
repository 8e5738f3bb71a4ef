/*
 * Resolves a mesh source to a library id and adds one draw of that mesh per material to the render
 * list. It is registered with the scene's RenderSystem from switch-on to switch-off.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MaterialIO.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void MeshRenderer::SetMesh(const MeshSource& source) {
    _mesh = source;
    _meshId = _mesh.Resolve(MeshLibrary::Shared());
}

Material& MeshRenderer::GetMaterial(size_t slot) {
    // May reallocate, so a reference from an earlier call can dangle. Growing also adds draws:
    // slot 2 on an empty list makes three default materials, and AppendTo then draws the mesh
    // three times.
    if (_materials.size() <= slot) _materials.resize(slot + 1);
    return _materials[slot];
}

void MeshRenderer::AppendTo(RenderList& list) const {
    if (_meshId == INVALID_MESH) return;
    const glm::mat4& model = GetTransform().LocalToWorld();
    if (_materials.empty()) {
        static const Material plain;
        list.AddMesh(_meshId, plain, model);
        return;
    }
    for (const Material& m : _materials)
        list.AddMesh(_meshId, m, model);
}

void MeshRenderer::OnSwitchOn() {
    // Fields are final by now (loading reads them before activation).
    if (_meshId == INVALID_MESH) _meshId = _mesh.Resolve(MeshLibrary::Shared());
    GetScene().System<RenderSystem>().Add(*this);
}

void MeshRenderer::OnSwitchOff() {
    GetScene().System<RenderSystem>().Remove(*this);
}

void MeshRenderer::Reflect(TypeBuilder<MeshRenderer>& t) {
    t.Field("_mesh", &MeshRenderer::_mesh).Field("_materials", &MeshRenderer::_materials);
}

} // namespace tl
