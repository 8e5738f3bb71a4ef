#pragma once
// Draws a body made of mesh parts, each following a node of the object's subtree (found by a
// path of names): our stand-in for a skinned body. An animated arm node moves its part; a
// switched-off node hides it. Each part picks one of the renderer's own material slots.
// When the parts' root carries an Animator that keeps its pose (Animator::NodesOnDemand), the
// parts under it are drawn from that pose, composed the way the nodes' transforms compose
// theirs, so the picture is the same as from the nodes and they are never written for drawing.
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

class Animator;
class RenderList;
class RenderSystem;
class SceneObject;
class Transform;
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
        int chain = -1; // the node's entry in _chain, -1 when it is drawn from its transform
    };
    // A node on the way from the root to a part's node, parents before children.
    struct ChainNode {
        const Transform* transform = nullptr;
        int parent = -1; // in _chain; -1 for the root
        int kept = -1;   // the animator's binding of this node, -1 when it is not animated
    };
    void Resolve() const;
    SceneObject* NodeOf(size_t part) const;
    SceneObject& Root() const;
    Animator* PoseSource() const;
    void BuildChain(const Animator& animator) const;
    void ComposeChain(const Animator& animator) const;

    std::vector<MeshPart> _parts;
    Ref<SceneObject> _root; // where the parts' node paths start; this object when none
    std::vector<Material> _materials;
    mutable std::vector<Resolved> _resolved; // parallel to _parts
    // Drawing from an animator's kept pose: the chain of nodes, each one's world matrix this
    // frame, and what the chain was built for.
    mutable std::vector<ChainNode> _chain;
    mutable std::vector<glm::mat4> _chainWorld;
    mutable std::vector<const Transform*> _chainPath; // scratch while building
    mutable Ref<Animator> _chainAnimator;
    mutable uint32_t _chainBindVersion = 0;
    mutable uint32_t _chainSubtreeVersion = 0;
    mutable bool _chainBuilt = false;
    mutable bool _chainCovers = false; // every drawn part's node is in the chain
    size_t _renderSlot = SIZE_MAX;
};

} // namespace tl
