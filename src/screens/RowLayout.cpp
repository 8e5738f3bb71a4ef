#include "screens/RowLayout.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace tl {

void RowLayout::Arrange() {
    float total = 0.0f;
    int count = 0;
    for (Transform* child : GetTransform().Children()) {
        const SceneObject& o = child->Object();
        if (!o.ActiveSelf()) continue;
        if (const UiRect* rect = o.Get<UiRect>()) {
            total += rect->SizeDelta().x;
            ++count;
        }
    }
    if (count == 0) return;
    total += _spacing * static_cast<float>(count - 1);
    // Children are anchored at the row's centre; each pivot is placed where its box starts plus
    // its pivot share of its width.
    float left = -0.5f * total;
    for (Transform* child : GetTransform().Children()) {
        SceneObject& o = child->Object();
        if (!o.ActiveSelf()) continue;
        UiRect* rect = o.Get<UiRect>();
        if (!rect) continue;
        const float width = rect->SizeDelta().x;
        rect->SetAnchoredPosition({left + rect->Pivot().x * width, rect->AnchoredPosition().y});
        left += width + _spacing;
    }
}

} // namespace tl
