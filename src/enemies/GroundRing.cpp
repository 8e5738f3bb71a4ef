/*
 * Each call of Show restarts the ring: it zeroes the clock, places the object and switches it on.
 * OnFrame then works out size and alpha afresh from the elapsed time, so a ring taken from the
 * pool again needs no other reset.
 */
#include "enemies/GroundRing.h"

#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

namespace tl {

void GroundRing::Reflect(TypeBuilder<GroundRing>& t) {
    t.Field("_duration", &GroundRing::_duration)
        .Min(0)
        .Field("_startScale", &GroundRing::_startScale)
        .Min(0)
        .Field("_endScale", &GroundRing::_endScale)
        .Min(0)
        .Field("_lift", &GroundRing::_lift);
}

void GroundRing::OnCreate() {
    _renderer = Object().Get<MeshRenderer>();
    // Read once here, because OnFrame overwrites the material's alpha and leaves it at zero after
    // a full run.
    if (MeshRenderer* r = _renderer.Get()) _alpha = r->GetMaterial().MainColor().a;
}

void GroundRing::Show(const glm::vec3& point) {
    _elapsed = 0.0f;
    GetTransform().SetPosition(point + glm::vec3(0.0f, _lift, 0.0f));
    GetTransform().SetLocalScale(glm::vec3(_startScale));
    Object().SetActive(true);
}

void GroundRing::OnFrame() {
    _elapsed += GetEngine().Time().RealDelta();
    // The floor of 1e-3 avoids a division by zero when the duration is 0.
    const float p = std::clamp(_elapsed / std::max(_duration, 1e-3f), 0.0f, 1.0f);
    // At p = 0.5 grow is 0.75, so the default scales give 0.3 + 1.3 * 0.75 = 1.275.
    const float grow = 1.0f - (1.0f - p) * (1.0f - p); // fast out, slow at the end
    GetTransform().SetLocalScale(glm::vec3(_startScale + (_endScale - _startScale) * grow));
    if (MeshRenderer* r = _renderer.Get()) {
        Material& m = r->GetMaterial();
        Color c = m.MainColor();
        c.a = _alpha * (1.0f - p);
        m.SetMainColor(c);
    }
    if (p >= 1.0f) Object().SetActive(false);
}

} // namespace tl
