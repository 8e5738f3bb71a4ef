#pragma once
// A horizontal scroll area: its own rectangle is the viewport (children are clipped to it when
// drawn) and `_content` slides under it as the pointer drags, with no inertia. The normalised
// position is 0 with the content's left edge at the viewport's left, 1 with the right edges met.

#include "platform/ui/PointerHandler.h"
#include "platform/ui/UiRect.h"

namespace tl {

class ScrollView : public PointerHandler {
public:
    float HorizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float position);
    UiRect* Content() const { return _content.Get(); }
    bool Dragging() const { return _dragging; }

    void OnBeginDrag(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;
    void OnEndDrag(const PointerEvent& e) override;
    bool WantsDrag() const override { return true; }

    static void Reflect(TypeBuilder<ScrollView>& t) { t.Field("_content", &ScrollView::_content); }

private:
    float ScrollableWidth() const; // content width beyond the viewport, reference units
    float RawPosition() const;     // unclamped normalised position
    float PixelsPerUnit() const;

    Ref<UiRect> _content;
    bool _dragging = false;
};

} // namespace tl
