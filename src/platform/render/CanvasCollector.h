#pragma once
// Turns the UI trees under the scene's canvases into UI quads and text runs of a RenderList. The
// 1080 x 1920 portrait reference is scaled to the frame's pixels; canvases draw by sort order
// (then hierarchy order), each tree depth first in sibling order, so later siblings paint over
// earlier ones. Group opacities multiply down the tree. Children of an object carrying a
// component registered as "ScrollView", "RectMask" or "Mask" are clipped to its rectangle.
// Images whose sprite has borders (panels) draw sliced unless they fill.

#include "platform/render/RenderItems.h"
#include "platform/ui/UiRect.h"

#include <glm/vec2.hpp>

#include <vector>

namespace tl {

class Canvas;
class RenderList;
class Scene;
class SceneObject;
class SpriteAtlas;

class CanvasCollector {
public:
    // Adds to `list`; `viewport` is the frame size in pixels (the drawable size).
    void Collect(Scene& scene, RenderList& list, glm::vec2 viewport, const SpriteAtlas& sprites);

private:
    struct Frame {
        RenderList* list;
        const SpriteAtlas* sprites;
        glm::vec2 viewport;
        float scale; // frame pixels per reference unit
    };
    void Walk(const Frame& f, const SceneObject& object, const UiBox& parentBox, float alpha,
              const PixelRect& clip, glm::vec2 scale, glm::vec2 offset) const;
    PixelRect ToPixels(const Frame& f, const UiBox& box) const;

    std::vector<Canvas*> _canvases; // scratch
};

} // namespace tl
