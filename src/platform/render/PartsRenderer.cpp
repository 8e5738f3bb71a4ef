#include "platform/render/PartsRenderer.h"

#include "platform/render/MaterialIO.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/ext/matrix_transform.hpp>

namespace tl {

void MeshPart::Reflect(TypeBuilder<MeshPart>& t) {
    t.Field("node", &MeshPart::node)
        .Field("mesh", &MeshPart::mesh)
        .Field("material", &MeshPart::material)
        .Field("position", &MeshPart::position)
        .Field("rotation", &MeshPart::rotation)
        .Field("scale", &MeshPart::scale);
}

void PartsRenderer::SetParts(std::vector<MeshPart> parts) {
    _parts = std::move(parts);
    _resolved.clear();
    if (Object().ActiveInHierarchy()) Resolve();
}

Material& PartsRenderer::GetMaterial(size_t slot) {
    if (_materials.size() <= slot) _materials.resize(slot + 1);
    return _materials[slot];
}

void PartsRenderer::Resolve() const {
    _resolved.resize(_parts.size());
    for (size_t i = 0; i < _parts.size(); ++i) {
        const MeshPart& p = _parts[i];
        Resolved& r = _resolved[i];
        r.node = Root().Find(p.node);
        r.mesh = p.mesh.Resolve(MeshLibrary::Shared());
        r.offset = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                   glm::scale(glm::mat4(1.0f), p.scale);
    }
}

SceneObject& PartsRenderer::Root() const {
    SceneObject* root = _root.Get();
    return root ? *root : Object();
}

SceneObject* PartsRenderer::NodeOf(size_t part) const {
    Resolved& r = _resolved[part];
    SceneObject* node = r.node.Get();
    // A node destroyed and remade under the same path (a rebuilt body) is found again.
    if (!node) {
        node = Root().Find(_parts[part].node);
        r.node = node;
    }
    return node;
}

void PartsRenderer::AppendTo(RenderList& list) const {
    if (_resolved.size() != _parts.size()) Resolve();
    static const Material plain;
    for (size_t i = 0; i < _parts.size(); ++i) {
        const Resolved& r = _resolved[i];
        if (r.mesh == INVALID_MESH) continue;
        const SceneObject* node = NodeOf(i);
        if (!node || !node->ActiveInHierarchy()) continue;
        const int slot = _parts[i].material;
        const Material& m =
            (slot >= 0 && size_t(slot) < _materials.size()) ? _materials[size_t(slot)] : plain;
        list.AddMesh(r.mesh, m, node->GetTransform().LocalToWorld() * r.offset);
    }
}

void PartsRenderer::OnSwitchOn() {
    Resolve();
    GetScene().System<RenderSystem>().Add(*this);
}

void PartsRenderer::OnSwitchOff() {
    GetScene().System<RenderSystem>().Remove(*this);
}

void PartsRenderer::Reflect(TypeBuilder<PartsRenderer>& t) {
    t.Field("_materials", &PartsRenderer::_materials)
        .Field("_parts", &PartsRenderer::_parts)
        .Field("_root", &PartsRenderer::_root);
}

} // namespace tl
