/*
 * Copies a subtree in two passes while activation is suspended. CopyTree first creates every
 * object and component and records which copy belongs to which original; Clone then copies the
 * registered fields through that map. With this split, a field can refer to an object that comes
 * later in the tree and still find its copy.
 */
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

namespace {

SceneObject* CopyTree(Scene& scene, const SceneObject& from, SceneObject* parent, CloneContext& ctx,
                      std::vector<std::pair<const Component*, Component*>>& pairs) {
    SceneObject& to = scene.CreateObject(from.Name(), parent);
    ctx.copies[&from] = &to;
    to.SetActive(from.ActiveSelf());
    to.SetLayer(from.Layer());
    Transform& t = to.GetTransform();
    t.SetLocalPose(from.GetTransform().LocalPosition(), from.GetTransform().LocalRotation());
    t.SetLocalScale(from.GetTransform().LocalScale());
    for (const auto& c : from.Components()) {
        const TypeInfo* type = c->Type();
        if (!type || !type->create) {
            const Component& unknown = *c;
            Log::Error("cannot copy \"{}\": its component {} is not a registered type", from.Path(),
                       type ? type->name : detail::ReadableTypeName(typeid(unknown)));
            return nullptr;
        }
        Component& copy = to.AddComponent(type->create());
        copy.SetEnabled(c->Enabled());
        ctx.copies[c.get()] = &copy;
        // Kept beside ctx.copies because that map has no order and also holds objects; the second
        // pass needs components only, in tree order.
        pairs.emplace_back(c.get(), &copy);
    }
    for (Transform* child : from.GetTransform().Children())
        if (!CopyTree(scene, child->Object(), &to, ctx, pairs)) return nullptr;
    return &to;
}

} // namespace

SceneObject* Scene::Clone(const SceneObject& original, SceneObject* parent) {
    CloneContext ctx;
    std::vector<std::pair<const Component*, Component*>> pairs;
    // Matched by ResumeActivation() below on success and failure alike, so the suspension count
    // returns to its earlier value.
    SuspendActivation();
    SceneObject* copy = CopyTree(*this, original, parent, ctx, pairs);
    if (copy) {
        // Starts only after the whole tree exists, when ctx.copies is complete.
        for (auto& [from, to] : pairs)
            CopyFields(*from->Type(), from, to, ctx);
        // The copy takes the original's world pose only when it is a root; under a parent its
        // local values are the original's.
        if (!parent)
            copy->GetTransform().SetPose(original.GetTransform().Position(),
                                         original.GetTransform().Rotation());
    }
    ResumeActivation();
    return copy;
}

} // namespace tl
