#pragma once
// Draws one mesh at its object's transform with this renderer's own materials (one draw of the
// mesh per material). Materials read from data or set by code are copies, so changing this
// renderer's colour never touches another renderer, even one made from the same prefab.
//   { "type": "MeshRenderer", "_mesh": { "shape": "sphere", "radius": 0.3 },
//     "_materials": [ { "_Color": "#ffcc00", "_Emission": [0.3, 0.2, 0, 1] } ] }

#include "platform/render/Material.h"
#include "platform/render/MeshSource.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tl {

class RenderList;
class RenderSystem;
template <class T> class TypeBuilder;

class MeshRenderer : public Component {
public:
    // Mesh
    const MeshSource& Source() const { return _mesh; }
    void SetMesh(const MeshSource& source);
    MeshId Mesh() const { return _meshId; } // INVALID_MESH until switched on or set

    // Materials (this renderer's instances; slot 0 when none were given is plain white)
    Material& GetMaterial(size_t slot = 0);
    const std::vector<Material>& Materials() const { return _materials; }
    void SetMaterials(std::vector<Material> materials) { _materials = std::move(materials); }

    // Drawing
    void AppendTo(RenderList& list) const;

    static void Reflect(TypeBuilder<MeshRenderer>& t);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class RenderSystem;

    MeshSource _mesh;
    std::vector<Material> _materials;
    MeshId _meshId = INVALID_MESH;
    size_t _renderSlot = SIZE_MAX;
};

} // namespace tl
