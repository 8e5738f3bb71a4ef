/*
 * Adds the light to the scene's render system while it is switched on and names its authored
 * fields. The direction is read from the transform on each call, so turning the object turns the
 * light.
 */
#include "platform/render/DirectionalLight.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

glm::vec3 DirectionalLight::Direction() const {
    return GetTransform().Forward();
}

void DirectionalLight::OnSwitchOn() {
    GetScene().System<RenderSystem>().Add(*this);
}
void DirectionalLight::OnSwitchOff() {
    GetScene().System<RenderSystem>().Remove(*this);
}

void DirectionalLight::Reflect(TypeBuilder<DirectionalLight>& t) {
    t.Field("_color", &DirectionalLight::_color)
        .Field("_intensity", &DirectionalLight::_intensity)
        .Field("_ambient", &DirectionalLight::_ambient);
}

} // namespace tl
