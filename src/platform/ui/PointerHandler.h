#pragma once
// A component that takes pointer events from the UI system: the events go to the first handler
// found on the pressed widget or its ancestors. A click is a press and a release on the same
// handler with no drag in between; moving further than the drag threshold starts a drag instead.

#include "platform/scene/Component.h"

#include <glm/vec2.hpp>

namespace tl {

struct PointerEvent {
    glm::vec2 position{0.0f};       // window pixels, y down
    glm::vec2 pressPosition{0.0f};  // where the press began
    glm::vec2 delta{0.0f};          // movement since the last event, pixels
    glm::vec2 canvasPosition{0.0f}; // the position in the canvas's reference units, y up
};

class PointerHandler : public Component {
public:
    virtual void OnPointerDown(const PointerEvent& e) {}
    virtual void OnPointerUp(const PointerEvent& e) {}
    virtual void OnPointerClick(const PointerEvent& e) {}
    virtual void OnBeginDrag(const PointerEvent& e) {}
    virtual void OnDrag(const PointerEvent& e) {}
    virtual void OnEndDrag(const PointerEvent& e) {}
    // Drag events are sent to the first handler that wants them (a scroll view under a button).
    virtual bool WantsDrag() const { return false; }
    // A see-through handler takes the press and lets it reach the 3D scene as well.
    virtual bool LetsPressThrough() const { return false; }
};

} // namespace tl
