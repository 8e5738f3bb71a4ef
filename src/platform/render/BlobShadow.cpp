/*
 * Adds the shadow to the scene's render system while it is switched on and removes it when
 * switched off, and names the three fields that data files can set.
 */
#include "platform/render/BlobShadow.h"

#include "platform/render/RenderSystem.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void BlobShadow::OnSwitchOn() {
    GetScene().System<RenderSystem>().Add(*this);
}
void BlobShadow::OnSwitchOff() {
    GetScene().System<RenderSystem>().Remove(*this);
}

void BlobShadow::Reflect(TypeBuilder<BlobShadow>& t) {
    t.Field("_radius", &BlobShadow::_radius)
        .Field("_opacity", &BlobShadow::_opacity)
        .Field("_groundHeight", &BlobShadow::_groundHeight);
}

} // namespace tl
