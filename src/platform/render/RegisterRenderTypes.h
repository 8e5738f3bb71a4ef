#pragma once

namespace tl {
// Registers the render components (Camera, DirectionalLight, MeshRenderer, PartsRenderer,
// BlobShadow) with the type registry.
void RegisterRenderTypes();
} // namespace tl
