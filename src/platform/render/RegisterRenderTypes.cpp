/*
 * Pairs five component classes with the strings they are registered under in the registry returned
 * by TypeRegistry::Global; each string here equals the class name.
 */
#include "platform/render/RegisterRenderTypes.h"

#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/MaterialIO.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PartsRenderer.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

void RegisterRenderTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<Camera>("Camera");
    r.Add<DirectionalLight>("DirectionalLight");
    r.Add<MeshRenderer>("MeshRenderer");
    r.Add<PartsRenderer>("PartsRenderer");
    r.Add<BlobShadow>("BlobShadow");
}

} // namespace tl
