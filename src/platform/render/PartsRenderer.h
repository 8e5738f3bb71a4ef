#pragma once
// Draws a body made of mesh parts, each following a node of the object's subtree (found by a
// path of names): our stand-in for a skinned body. An animated arm node moves its part; a
// switched-off node hides it. Each part picks one of the renderer's own material slots.
//   { "type": "PartsRenderer",
//     "_materials": [ "#3070ff", "#ffd8b0" ],
//     "_parts": [ { "node": "Hips/Body", "mesh": { "shape": "capsule", "radius": 0.18 }, "material": 0 },
//                 { "node": "Hips/Body/Head", "mesh": { "shape": "sphere" }, "material": 1,
//                   "position": [0, 0.1, 0], "scale": [0.3, 0.3, 0.3] } ] }

#include "platform/render/Material.h"
#include "platform/render/MeshSource.h"
#include "platform/scene/Component.h"
#include "platform/scene/EngineObject.h"

#include <glm/gtc/quaternion.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tl {

class RenderList;
class RenderSystem;
class SceneObject;
template <class T> class TypeBuilder;

struct MeshPart {
    std::string node; // path from the renderer's object; "" is the object itself
    MeshSource mesh;
    int material = 0; // slot in the renderer's materials
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    static void Reflect(TypeBuilder<MeshPart>& t);
};

class PartsRenderer : public Component {
public:
    // Parts
    const std::vector<MeshPart>& Parts() const { return _parts; }
    void SetParts(std::vector<MeshPart> parts);

    // Materials (this renderer's instances)
    Material& GetMaterial(size_t slot = 0);
    const std::vector<Material>& Materials() const { return _materials; }
    void SetMaterials(std::vector<Material> materials) { _materials = std::move(materials); }
    // The same from a list kept elsewhere, copied into the materials in place (no allocation once
    // they have had that shape).
    void CopyMaterials(const std::vector<Material>& materials) { _materials = materials; }

    // Drawing: parts whose node is missing or switched off are left out.
    void AppendTo(RenderList& list) const;

    static void Reflect(TypeBuilder<PartsRenderer>& t);

protected:
    void OnSwitchOn() override;
    void OnSwitchOff() override;

private:
    friend class RenderSystem;

    struct Resolved {
        Ref<SceneObject> node;
        MeshId mesh = INVALID_MESH;
        glm::mat4 offset{1.0f};
    };
    void Resolve() const;
    SceneObject* NodeOf(size_t part) const;
    SceneObject& Root() const;

    std::vector<MeshPart> _parts;
    Ref<SceneObject> _root; // where the parts' node paths start; this object when none
    std::vector<Material> _materials;
    mutable std::vector<Resolved> _resolved; // parallel to _parts
    size_t _renderSlot = SIZE_MAX;
};

} // namespace tl
