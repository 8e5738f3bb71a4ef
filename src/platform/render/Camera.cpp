/*
 * Ties a camera component to the scene: switching on adds it to the render system, whose first
 * camera counts as the main one. View() packs transform and lens into a CameraView, which does the
 * maths for every conversion here with this camera's own viewport. Each frame the main camera also
 * passes its position and view-projection to the animation system.
 */
#include "platform/render/Camera.h"

#include "platform/animation/AnimationSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

// Null when the scene has no render system or no camera is switched on, so callers must check.
Camera* Camera::Main(Scene& scene) {
    const RenderSystem* system = scene.FindSystem<RenderSystem>();
    if (!system || system->Cameras().empty()) return nullptr;
    return system->Cameras().front();
}

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    return engine ? Main(engine->GetScene()) : nullptr;
}

// Built anew on each call, so a moved object or changed field of view shows at once. The viewport
// is not part of it and is passed separately.
CameraView Camera::View() const {
    CameraView v;
    const Transform& t = GetTransform();
    v.position = t.Position();
    v.rotation = t.Rotation();
    v.fieldOfView = _fieldOfView;
    v.fitWidthAspect = _fitWidthAspect;
    v.nearClip = _nearClip;
    v.farClip = _farClip;
    return v;
}

Ray Camera::ScreenPointToRay(glm::vec2 screen) const {
    return View().ScreenPointToRay(screen, _viewport);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return View().WorldToScreenPoint(world, _viewport);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return View().ScreenToWorldPoint(screen, _viewport);
}

void Camera::OnSwitchOn() {
    GetScene().System<RenderSystem>().Add(*this);
}

void Camera::OnFrame() {
    // Other switched-on cameras stay silent here, or they would overwrite the main camera's
    // viewpoint.
    if (Main(GetScene()) != this) return;
    GetScene().System<AnimationSystem>().SetViewer(GetTransform().Position(),
                                                   View().ViewProjection(_viewport));
}
// Runs for any camera, main or not; after a secondary one goes, the main camera restores the
// viewer in its next OnFrame.
void Camera::OnSwitchOff() {
    GetScene().System<RenderSystem>().Remove(*this);
    GetScene().System<AnimationSystem>().ClearViewer(); // the next main camera sets it again
}

// The viewport and render slot are left out because they are run-time state, not authored data.
void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.Field("_fieldOfView", &Camera::_fieldOfView)
        .Field("_fitWidthAspect", &Camera::_fitWidthAspect)
        .Min(0)
        .Field("_nearClip", &Camera::_nearClip)
        .Field("_farClip", &Camera::_farClip)
        .Field("_skyTop", &Camera::_skyTop)
        .Field("_skyHorizon", &Camera::_skyHorizon)
        .Field("_skyBottom", &Camera::_skyBottom);
}

} // namespace tl
