/*
 * Computes where UI rectangles lie and converts between canvas units and window pixels. A UiRect
 * is placed inside its parent's box, recursively up to the Canvas, whose area is the viewport
 * divided by one scale factor. The pixel conversions use that same factor and flip the y axis.
 * Inherited opacity and the registration of the UI types by name complete it.
 */
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RegisterUiTypes.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiSystem.h"

#include <algorithm>

namespace tl {

void UiRect::Reflect(TypeBuilder<UiRect>& t) {
    t.Field("_anchorMin", &UiRect::_anchorMin)
        .Field("_anchorMax", &UiRect::_anchorMax)
        .Field("_pivot", &UiRect::_pivot)
        .Field("_anchoredPosition", &UiRect::_anchoredPosition)
        .Field("_sizeDelta", &UiRect::_sizeDelta);
}

// Anchors are fractions of the parent box and _sizeDelta is added to the span between them. With a
// parent from 0 to 100, both anchors and the pivot at 0.5, position 10 and size delta 20, the
// pivot point is 60 and the box runs from 50 to 70.
UiBox UiRect::Place(const UiBox& parent) const {
    const glm::vec2 psize = parent.Size();
    const glm::vec2 amin = parent.min + _anchorMin * psize;
    const glm::vec2 amax = parent.min + _anchorMax * psize;
    const glm::vec2 size = (amax - amin) + _sizeDelta;
    const glm::vec2 pivotPoint = amin + (amax - amin) * _pivot + _anchoredPosition;
    UiBox b;
    b.min = pivotPoint - size * _pivot;
    b.max = b.min + size;
    return b;
}

UiBox UiRect::CanvasBox() const {
    const SceneObject* parent = Object().Parent();
    if (!parent) return UiBox{};
    if (const Canvas* canvas = parent->Get<Canvas>()) return Place(canvas->Area());
    if (const UiRect* rect = parent->Get<UiRect>()) return Place(rect->CanvasBox());
    return Place(UiBox{});
}

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
    t.Field("_referenceResolution", &Canvas::_referenceResolution).Field("_sortOrder", &Canvas::_sortOrder);
}

void Canvas::OnCreate() {
    UiSystem::Of(GetScene()).AddCanvas(*this);
}

// Taking the smaller ratio fits the whole reference resolution: 540x960 over 1080x1600 gives
// min(0.5, 0.6) = 0.5.
float Canvas::ScaleFor(glm::vec2 viewport) const {
    return std::min(viewport.x / _referenceResolution.x, viewport.y / _referenceResolution.y);
}

UiBox Canvas::AreaFor(glm::vec2 viewport) const {
    const float s = ScaleFor(viewport);
    return UiBox{{0.0f, 0.0f}, viewport / (s > 0.0f ? s : 1.0f)};
}

glm::vec2 Canvas::ToPixels(glm::vec2 p) const {
    const float s = ScaleFor(_viewport);
    return {p.x * s, _viewport.y - p.y * s};
}

glm::vec2 Canvas::FromPixels(glm::vec2 px) const {
    const float s = ScaleFor(_viewport);
    return {px.x / s, (_viewport.y - px.y) / s};
}

float InheritedAlpha(const SceneObject& object) {
    float a = 1.0f;
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        if (const GroupOpacity* g = o->Get<GroupOpacity>()) a *= g->Alpha();
        // The canvas object's own GroupOpacity still counts; groups above it do not.
        if (o->Get<Canvas>()) break;
    }
    return a;
}

void RegisterUiTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<UiRect>("UiRect");
    r.Add<Canvas>("Canvas");
    r.Add<Graphic>("Graphic");
    r.Add<Image, Graphic>("Image");
    r.Add<Text, Graphic>("Text");
    r.Add<GroupOpacity>("GroupOpacity");
    r.Add<ScrollView>("ScrollView");
}

} // namespace tl
