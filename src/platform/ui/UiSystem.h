#pragma once
// Lays the canvases out for the viewport and routes the primary pointer to UI widgets: hit tests
// in drawing order (canvas sort order, then hierarchy order; later is on top), skipping switched-
// off objects, widgets that are not pointer targets and groups that let presses through. A press
// that lands on a widget is kept from the 3D scene unless the widget is see-through; the world
// taps ask PressReachesWorld().

#include "platform/scene/SceneSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiRect.h"

#include <vector>

namespace tl {

class Canvas;
class Graphic;

class UiSystem : public SceneSystem {
public:
    static constexpr float DRAG_THRESHOLD_PIXELS = 10.0f;

    explicit UiSystem(Scene& scene) : SceneSystem(scene) {}
    static UiSystem& Of(Scene& scene);

    void SetViewport(glm::vec2 pixels) { _viewport = pixels; }
    glm::vec2 Viewport() const { return _viewport; }

    // The topmost pointer target under a window pixel, or nullptr.
    Graphic* HitTest(glm::vec2 pixel) const;
    // Whether this frame's press may also act on the 3D scene.
    bool PressReachesWorld() const { return _pressReachesWorld; }
    // The window pixel of a widget's centre (for the bot and tests).
    glm::vec2 WidgetCenterPixels(const UiRect& rect) const;
    // Canvases in drawing order, laid out for the viewport (valid until the next call).
    const std::vector<Canvas*>& CanvasesInOrder() const;
    // Called by each canvas when it is created: routing then never searches the whole scene.
    void AddCanvas(Canvas& canvas);

    void InputSampled() override;
    void Ui() override;

private:
    PointerHandler* HandlerFor(SceneObject* from, bool drag) const;
    PointerEvent MakeEvent(glm::vec2 pixel) const;

    glm::vec2 _viewport{540.0f, 960.0f};
    Ref<PointerHandler> _pressed;
    Ref<PointerHandler> _dragTarget;
    glm::vec2 _pressPosition{0.0f};
    glm::vec2 _lastPosition{0.0f};
    bool _dragging = false;
    bool _pressReachesWorld = true;
    mutable std::vector<Canvas*> _canvases;
    mutable std::vector<Ref<Canvas>> _known; // every canvas created in the scene; gone ones read as none
};

} // namespace tl
