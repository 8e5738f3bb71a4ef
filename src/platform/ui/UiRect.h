#pragma once
// The rectangle of a UI widget, placed relative to its parent's rectangle: anchors (fractions of
// the parent, 0,0 bottom-left to 1,1 top-right), a pivot (fraction of its own size), the
// anchored position (pivot offset from the anchor point) and the size added to the anchors'
// span. Canvas space is in reference units with y up; the canvas maps it to pixels.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec2.hpp>

namespace tl {

struct UiBox {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.y >= min.y && p.x <= max.x && p.y <= max.y; }
};

class UiRect : public Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    glm::vec2 Pivot() const { return _pivot; }
    glm::vec2 AnchoredPosition() const { return _anchoredPosition; }
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetAnchors(glm::vec2 min, glm::vec2 max) { _anchorMin = min, _anchorMax = max; }
    void SetPivot(glm::vec2 p) { _pivot = p; }
    void SetAnchoredPosition(glm::vec2 p) { _anchoredPosition = p; }
    void SetSizeDelta(glm::vec2 s) { _sizeDelta = s; }

    // This rectangle in canvas space, given its parent's.
    UiBox Place(const UiBox& parent) const;
    // This rectangle in canvas space, walking up to the canvas (whose box is its whole area).
    UiBox CanvasBox() const;

    static void Reflect(TypeBuilder<UiRect>& t);

private:
    glm::vec2 _anchorMin{0.5f};
    glm::vec2 _anchorMax{0.5f};
    glm::vec2 _pivot{0.5f};
    glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
};

} // namespace tl
