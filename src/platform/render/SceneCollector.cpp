/*
 * Copies what is switched on in a scene into a RenderList as plain values. Camera and light
 * settings come first, then mesh and parts renderers append their own items, and blob shadows and
 * particles are converted here. Particles come from the optional ParticleSystem, while the rest is
 * read from RenderSystem's lists.
 */
#include "platform/render/SceneCollector.h"

#include "platform/particles/ParticleEffect.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartsRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace tl {

void SceneCollector::Collect(Scene& scene, RenderList& list) {
    const RenderSystem& system = scene.System<RenderSystem>();

    // With no camera, the list keeps the view and sky it already had, because RenderList::Clear
    // does not reset them. The light block below behaves the same way.
    if (!system.Cameras().empty()) {
        // The front is the first camera switched on until that one leaves; removal then moves the
        // last into its place, so A, B, C without A becomes C, B.
        const Camera& camera = *system.Cameras().front();
        list.camera = camera.View();
        list.lighting.skyTop = camera.SkyTop();
        list.lighting.skyHorizon = camera.SkyHorizon();
        list.lighting.skyBottom = camera.SkyBottom();
    }
    if (!system.Lights().empty()) {
        const DirectionalLight& light = *system.Lights().front();
        list.lighting.lightDirection = light.Direction();
        list.lighting.lightColor = light.LightColor();
        list.lighting.lightIntensity = light.Intensity();
        list.lighting.ambient = light.Ambient();
    }

    for (const MeshRenderer* r : system.MeshRenderers())
        r->AppendTo(list);
    for (const PartsRenderer* r : system.PartsRenderers())
        r->AppendTo(list);
    for (const BlobShadow* s : system.BlobShadows()) {
        const glm::vec3 p = s->GetTransform().Position();
        // The disc takes the object's x and z but the ground's height, and its normal stays at the
        // default, straight up.
        list.AddBlobShadow({{p.x, s->GroundHeight(), p.z}, s->Radius(), s->Opacity()});
    }

    if (const ParticleSystem* particles = scene.FindSystem<ParticleSystem>()) {
        for (const ParticleEffect* effect : particles->Effects()) {
            // Unlike the RenderSystem lists, this one can hold null or switched-off effects, so
            // both are skipped here.
            if (!effect || !effect->IsActiveAndEnabled()) continue;
            const bool stretched = effect->RenderMode() == ParticleRenderMode::StretchedBillboard;
            for (const Particle& p : effect->Particles()) {
                ParticleItem item;
                item.position = p.position;
                item.velocity = p.velocity;
                item.size = p.size;
                item.color = p.color;
                // Zero stretch makes the item a plain camera-facing quad, even though its velocity
                // is filled in.
                item.stretch = stretched ? effect->StretchLength() : 0.0f;
                list.AddParticle(item);
            }
        }
    }
}

} // namespace tl
