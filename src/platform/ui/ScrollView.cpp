/*
 * Scrolls by shifting the content's anchored position, the one place the scroll offset is stored.
 * The normalised position is measured afresh from the two canvas boxes on each call. A drag moves
 * the content first, then passes the measured position through the clamping setter.
 */
#include "platform/ui/ScrollView.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"

#include <algorithm>

namespace tl {

float ScrollView::ScrollableWidth() const {
    const UiRect* content = _content.Get();
    const UiRect* own = Object().Get<UiRect>();
    if (!content || !own) return 0.0f;
    return std::max(0.0f, content->CanvasBox().Size().x - own->CanvasBox().Size().x);
}

float ScrollView::PixelsPerUnit() const {
    for (const SceneObject* o = &Object(); o; o = o->Parent())
        if (const Canvas* c = o->Get<Canvas>()) return c->ScaleFor(c->Viewport());
    return 1.0f;
}

// Content 1480 wide in a 1080 viewport leaves 400 to scroll; with its left edge 100 outside, this
// gives 0.25. The width check also prevents a division by zero.
float ScrollView::RawPosition() const {
    const float width = ScrollableWidth();
    const UiRect* content = _content.Get();
    const UiRect* own = Object().Get<UiRect>();
    if (width <= 0.0f || !content || !own) return 0.0f;
    return (own->CanvasBox().min.x - content->CanvasBox().min.x) / width;
}

float ScrollView::HorizontalNormalizedPosition() const {
    return std::clamp(RawPosition(), 0.0f, 1.0f);
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    UiRect* content = _content.Get();
    if (!content) return;
    const float wanted = std::clamp(position, 0.0f, 1.0f);
    // Moving the content right lowers the position, hence current minus wanted: from 1.1 to 1 over
    // 400 units shifts it 40 right.
    const float shift = (RawPosition() - wanted) * ScrollableWidth();
    content->SetAnchoredPosition(content->AnchoredPosition() + glm::vec2(shift, 0.0f));
}

void ScrollView::OnBeginDrag(const PointerEvent& e) {
    _dragging = true;
    // The first event's delta already covers the movement since the press, so it must be applied
    // too.
    OnDrag(e);
}

void ScrollView::OnDrag(const PointerEvent& e) {
    UiRect* content = _content.Get();
    if (!content) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + glm::vec2(e.delta.x / PixelsPerUnit(), 0.0f));
    // Keep the content inside its range.
    SetHorizontalNormalizedPosition(RawPosition());
}

void ScrollView::OnEndDrag(const PointerEvent&) {
    _dragging = false;
}

} // namespace tl
