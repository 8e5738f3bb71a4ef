/*
 * Draws a list of mesh parts, placing each at its node's world matrix times the part's own offset.
 * Resolve turns node paths and mesh descriptions into _resolved, which runs parallel to _parts,
 * and AppendTo reads it to fill the render list. When the root's animator keeps its pose,
 * BuildChain flattens the nodes between root and parts into a list and ComposeChain multiplies the
 * pose down it; otherwise the world matrices come from the nodes' transforms. The caches are
 * mutable because AppendTo is const and refreshes them when they are out of date.
 */
#include "platform/render/PartsRenderer.h"

#include "platform/animation/Animator.h"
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
    // Without this, a new list of the same length would pass the size check in AppendTo with the
    // old nodes and meshes. While the object is inactive, resolving waits for OnSwitchOn or the
    // next AppendTo.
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
        // Applied right to left: scale, then rotate, then move, all in the node's space. With
        // scale 0.3, no rotation and position (0, 0.1, 0), the mesh point (0, 1, 0) lands at (0,
        // 0.4, 0).
        r.offset = glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(p.rotation) *
                   glm::scale(glm::mat4(1.0f), p.scale);
        r.chain = -1;
    }
    // The animator is looked up here and nowhere else, so PoseSource goes on giving this one until
    // the next Resolve.
    _chainAnimator = Root().Get<Animator>();
    // The chain indices were just reset to -1, so the old chain no longer matches the parts.
    _chainBuilt = false;
}

Animator* PartsRenderer::PoseSource() const {
    return _chainAnimator.Get();
}

// Each part's node, found by walking up to the root, joins the chain with the nodes between;
// a part whose node is not under the root (or is gone) is drawn from its transform.
void PartsRenderer::BuildChain(const Animator& animator) const {
    const Transform& root = Root().GetTransform();
    _chain.clear();
    _chainCovers = true;
    // The root is entry 0, and a part placed on the root itself ends up with chain index 0, since
    // its path below is empty.
    _chain.push_back({&root, -1, animator.BindingOf(root)});
    for (size_t i = 0; i < _parts.size(); ++i) {
        Resolved& r = _resolved[i];
        r.chain = -1;
        const SceneObject* node = NodeOf(i);
        if (!node) {
            _chainCovers = false; // one made later is drawn from its transform
            continue;
        }
        _chainPath.clear();
        const Transform* t = &node->GetTransform();
        for (; t && t != &root; t = t->Parent())
            _chainPath.push_back(t);
        // The walk ran past the topmost parent without meeting the root, so this node lies outside
        // its subtree.
        if (!t) {
            _chainCovers = false;
            continue;
        }
        int parent = 0;
        // The path was gathered from node to root, so it is read backwards to put parents before
        // children. Parts on "Hips/Body" and "Hips/Body/Head" give root 0, Hips 1, Body 2, Head 3:
        // the second part finds entries 1 and 2 again and adds just Head.
        for (auto it = _chainPath.rbegin(); it != _chainPath.rend(); ++it) {
            int found = -1;
            // Starts at 1 because the root is never part of the path.
            for (size_t c = 1; c < _chain.size() && found < 0; ++c)
                if (_chain[c].transform == *it) found = static_cast<int>(c);
            if (found < 0) {
                found = static_cast<int>(_chain.size());
                _chain.push_back({*it, parent, animator.BindingOf(**it)});
            }
            parent = found;
        }
        r.chain = parent;
    }
    _chainWorld.resize(_chain.size());
    _chainBindVersion = animator.BindVersion();
    _chainSubtreeVersion = root.SubtreeVersion();
    _chainBuilt = true;
}

namespace {

// A node's local matrix as Transform::LocalToWorld composes it, so the world matrices come out
// the same to the bit.
glm::mat4 LocalMatrix(const glm::vec3& position, const glm::quat& rotation, const glm::vec3& scale) {
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
    return glm::scale(local, scale);
}

} // namespace

// One forward pass is enough, because a parent's index is lower than its children's and its world
// matrix is ready when they need it.
void PartsRenderer::ComposeChain(const Animator& animator) const {
    const std::vector<Animator::KeptPose>& kept = animator.KeptPoses();
    for (size_t c = 0; c < _chain.size(); ++c) {
        const ChainNode& n = _chain[c];
        const Transform& t = *n.transform;
        if (n.kept < 0 || kept[static_cast<size_t>(n.kept)].channels == 0) {
            // Not animated: the root's own matrix, or the node's local one under its parent.
            if (n.parent < 0)
                _chainWorld[c] = t.LocalToWorld();
            else
                _chainWorld[c] = _chainWorld[static_cast<size_t>(n.parent)] *
                                 LocalMatrix(t.LocalPosition(), t.LocalRotation(), t.LocalScale());
            continue;
        }
        const Animator::KeptPose& k = kept[static_cast<size_t>(n.kept)];
        // A channel the animation does not drive keeps the transform's own local value, so a clip
        // that only rotates a node leaves its position and scale alone.
        const glm::mat4 local = LocalMatrix(k.channels & CHANNEL_POSITION ? k.position : t.LocalPosition(),
                                            k.channels & CHANNEL_ROTATION ? k.rotation : t.LocalRotation(),
                                            k.channels & CHANNEL_SCALE ? k.scale : t.LocalScale());
        // An animated root has no parent in the chain, so its scene parent supplies the outer
        // matrix, if there is one.
        if (n.parent >= 0)
            _chainWorld[c] = _chainWorld[static_cast<size_t>(n.parent)] * local;
        else
            _chainWorld[c] = t.Parent() ? t.Parent()->LocalToWorld() * local : local;
    }
}

// Node paths start at the object _root refers to, or at this renderer's own object when that
// reference gives none.
SceneObject& PartsRenderer::Root() const {
    SceneObject* root = _root.Get();
    return root ? *root : Object();
}

SceneObject* PartsRenderer::NodeOf(size_t part) const {
    Resolved& r = _resolved[part];
    SceneObject* node = r.node.Get();
    // A node destroyed and remade under the same path (a rebuilt body) is found again.
    if (!node) {
        // A node that stays missing is searched for again on each call, so it is picked up once it
        // exists.
        node = Root().Find(_parts[part].node);
        r.node = node;
    }
    return node;
}

void PartsRenderer::AppendTo(RenderList& list) const {
    if (_resolved.size() != _parts.size()) Resolve();
    Animator* animator = PoseSource();
    const bool fromPose = animator && animator->PoseKept();
    if (fromPose) {
        // The chain holds plain Transform pointers and indices into the animator's kept poses. A
        // change in either version means these may be stale, so it is rebuilt before ComposeChain
        // reads them.
        if (!_chainBuilt || _chainBindVersion != animator->BindVersion() ||
            _chainSubtreeVersion != Root().GetTransform().SubtreeVersion())
            BuildChain(*animator);
        // Parts drawn from their nodes need the nodes to hold the pose.
        if (!_chainCovers) animator->ApplyPose();
        ComposeChain(*animator);
    } else if (animator) {
        // No pose is kept for drawing here, so it must reach the transforms before the loop reads
        // them.
        animator->ApplyPose();
    }
    static const Material plain;
    for (size_t i = 0; i < _parts.size(); ++i) {
        const Resolved& r = _resolved[i];
        if (r.mesh == INVALID_MESH) continue;
        const SceneObject* node = NodeOf(i);
        // Asked even for parts drawn from the kept pose, so switching a node off hides its part in
        // both modes.
        if (!node || !node->ActiveInHierarchy()) continue;
        const int slot = _parts[i].material;
        // A slot outside the list falls back to the default material, which is white: with two
        // materials, slots -1 and 2 both do.
        const Material& m =
            (slot >= 0 && size_t(slot) < _materials.size()) ? _materials[size_t(slot)] : plain;
        const glm::mat4& world = fromPose && r.chain >= 0 ? _chainWorld[static_cast<size_t>(r.chain)]
                                                          : node->GetTransform().LocalToWorld();
        list.AddMesh(r.mesh, m, world * r.offset);
    }
}

void PartsRenderer::OnSwitchOn() {
    // Nodes, meshes and the animator are looked up afresh at each switch-on, since they may have
    // changed while this was off.
    Resolve();
    GetScene().System<RenderSystem>().Add(*this);
}

void PartsRenderer::OnSwitchOff() {
    GetScene().System<RenderSystem>().Remove(*this);
}

void PartsRenderer::Reflect(TypeBuilder<PartsRenderer>& t) {
    // Just the authored fields are listed; the resolved parts and the chain are derived from them
    // at run time.
    t.Field("_materials", &PartsRenderer::_materials)
        .Field("_parts", &PartsRenderer::_parts)
        .Field("_root", &PartsRenderer::_root);
}

} // namespace tl
