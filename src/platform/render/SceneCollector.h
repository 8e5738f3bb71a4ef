#pragma once
// Fills a RenderList from a scene: the main camera and the first light, every switched-on mesh
// and parts renderer, blob shadows and the live particles of switched-on effects. Switched-off
// objects and disabled components have left the scene's RenderSystem, so they never appear.
// The UI is CanvasCollector's job.

namespace tl {

class RenderList;
class Scene;

class SceneCollector {
public:
    // Adds to `list` (which the caller clears once per frame).
    static void Collect(Scene& scene, RenderList& list);
};

} // namespace tl
