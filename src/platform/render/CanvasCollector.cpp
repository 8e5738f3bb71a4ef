/*
 * Walks each enabled top-level canvas from its object down and adds a UI quad or text item to the
 * render list for the enabled Image and Text components that can show. Collect picks and orders
 * the canvases; Walk recurses through active children, handing down opacity, clip rectangle, and
 * the scale and offset of the local-scale mapping. Layout stays in unscaled canvas units all the
 * way down, and ToPixels converts each object's mapped box. _canvases is scratch that each Collect
 * call rebuilds.
 */
#include "platform/render/CanvasCollector.h"

#include "platform/render/RenderList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>

namespace tl {

namespace {

// Matches by registered type name, so this code needs no include of the clipping component types.
// A disabled component does not clip, and one without type info is passed over.
bool ClipsChildren(const SceneObject& object) {
    for (const auto& c : object.Components()) {
        const TypeInfo* type = c->Type();
        if (c->Enabled() && type && (type->IsA("ScrollView") || type->IsA("RectMask") || type->IsA("Mask")))
            return true;
    }
    return false;
}

// Starts at the parent, so an object's own canvas does not count. Disabled canvases above it do
// count.
bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.Parent(); o; o = o->Parent())
        if (o->Get<Canvas>()) return true;
    return false;
}

QuadFill ToQuadFill(FillMethod m) {
    switch (m) {
    case FillMethod::Horizontal:
        return QuadFill::Horizontal;
    case FillMethod::Vertical:
        return QuadFill::Vertical;
    case FillMethod::Radial360:
        return QuadFill::Radial;
    default:
        return QuadFill::None;
    }
}

TextAlign ToTextAlign(TextAlignment a) {
    switch (a) {
    case TextAlignment::Left:
        return TextAlign::MiddleLeft;
    case TextAlignment::Right:
        return TextAlign::MiddleRight;
    default:
        return TextAlign::MiddleCenter;
    }
}

Color Faded(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

} // namespace

void CanvasCollector::Collect(Scene& scene, RenderList& list, glm::vec2 viewport,
                              const SpriteAtlas& sprites) {
    _canvases.clear();
    scene.FindAll<Canvas>(_canvases);
    // A nested canvas is reached by the walk of the canvas above it; keeping it here too would
    // draw its tree twice.
    std::erase_if(_canvases, [](const Canvas* c) { return !c->Enabled() || HasCanvasAbove(c->Object()); });
    // In sort order, ties in scene order. An insertion sort: there are a handful of canvases, and
    // std::stable_sort takes a heap buffer on every call.
    for (size_t i = 1; i < _canvases.size(); ++i)
        for (size_t j = i; j > 0 && _canvases[j]->SortOrder() < _canvases[j - 1]->SortOrder(); --j)
            std::swap(_canvases[j], _canvases[j - 1]);
    for (const Canvas* canvas : _canvases) {
        const Frame f{&list, &sprites, viewport, canvas->ScaleFor(viewport)};
        const UiBox area = canvas->AreaFor(viewport);
        Walk(f, canvas->Object(), area, 1.0f, NO_CLIP, glm::vec2(1.0f), glm::vec2(0.0f));
    }
}

PixelRect CanvasCollector::ToPixels(const Frame& f, const UiBox& box) const {
    // Canvas space has y up from the bottom; frame pixels have y down from the top.
    const glm::vec2 size = box.Size() * f.scale;
    // The top edge in frame pixels comes from the box's max y: with a viewport 1920 high and scale
    // 1, a box from y 100 to 300 gives y 1620 and height 200.
    return {box.min.x * f.scale, f.viewport.y - box.max.y * f.scale, size.x, size.y};
}

void CanvasCollector::Walk(const Frame& f, const SceneObject& object, const UiBox& parentBox, float alpha,
                           const PixelRect& clip, glm::vec2 scale, glm::vec2 offset) const {
    const UiRect* rect = object.Get<UiRect>();
    // A canvas object fills the area handed to it, even when it carries a UiRect.
    const UiBox layout = (rect && !object.Get<Canvas>()) ? rect->Place(parentBox) : parentBox;
    // Local scale shrinks a widget and its subtree about the widget's pivot (presses, pulses,
    // pop-in animations): laid-out boxes are mapped through p -> offset + scale * p.
    if (rect && !object.Get<Canvas>()) {
        const glm::vec3 local3 = object.GetTransform().LocalScale();
        const glm::vec2 local{local3.x, local3.y};
        const glm::vec2 pivot = layout.min + layout.Size() * rect->Pivot();
        // Keeps the pivot fixed: a box from 100 to 300 with pivot 0.5 and local scale 0.5 gets
        // offset 200 * 0.5 = 100, so its edges land at 150 and 250. The offset has to change
        // before the scale, since it needs the parent's scale.
        offset = offset + scale * pivot * (glm::vec2(1.0f) - local);
        scale = scale * local;
    }
    // Zero or negative scale on either axis drops the object and its whole subtree.
    if (scale.x <= 0.0f || scale.y <= 0.0f) return;
    const UiBox box{offset + scale * layout.min, offset + scale * layout.max};
    if (const GroupOpacity* group = object.Get<GroupOpacity>(); group && group->Enabled())
        alpha *= std::clamp(group->Alpha(), 0.0f, 1.0f);
    const PixelRect pixels = ToPixels(f, box);

    if (alpha > 0.0f) {
        for (const auto& component : object.Components()) {
            if (!component->Enabled()) continue;
            if (const auto* image = dynamic_cast<const Image*>(component.get())) {
                UiQuadItem& q = f.list->AddUiQuad();
                q.rect = pixels;
                q.color = Faded(image->GetColor(), alpha);
                q.sprite =
                    image->Sprite().empty() ? SpriteAtlas::WHITE_SPRITE : f.sprites->Find(image->Sprite());
                q.fill = ToQuadFill(image->GetFillMethod());
                q.fillAmount = image->FillAmount();
                q.fillOrigin = image->FillOrigin();
                const glm::vec4 border = f.sprites->Get(q.sprite).border;
                q.sliced = q.fill == QuadFill::None && (border.x + border.y + border.z + border.w) > 0.0f;
                q.borderScale = f.scale; // sprite pixels are reference units
                q.clip = clip;
            } else if (const auto* text = dynamic_cast<const Text*>(component.get())) {
                if (text->GetText().empty()) continue;
                UiTextItem& t = f.list->AddUiText();
                t.text = text->GetText();
                t.pixelSize = text->FontSize() * f.scale * scale.y;
                t.color = Faded(text->GetColor(), alpha);
                t.align = ToTextAlign(text->Alignment());
                t.outlineColor = Faded(text->OutlineColor(), alpha);
                t.outlineWidth = text->OutlineWidth() * f.scale * scale.y;
                t.wrap = true;
                t.rect = pixels;
                t.clip = clip;
            }
        }
    }

    // The object's own items keep the incoming clip; only its children get the narrowed one.
    const PixelRect childClip = ClipsChildren(object) ? clip.Intersect(pixels) : clip;
    for (const Transform* child : object.GetTransform().Children()) {
        const SceneObject& c = child->Object();
        // Children get the unscaled layout box, because scale and offset already carry the
        // mapping; passing box would apply it twice.
        if (c.ActiveInHierarchy()) Walk(f, c, layout, alpha, childClip, scale, offset);
    }
}

} // namespace tl
