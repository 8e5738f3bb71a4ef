#include "platform/ui/UiSystem.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <array>
#include <glm/geometric.hpp>

namespace tl {

namespace {

// Whether `a` comes before `b` in hierarchy order (depth first, children in order).
bool HierarchyBefore(const Scene& scene, const SceneObject* a, const SceneObject* b) {
    constexpr size_t MAX_DEPTH = 64;
    std::array<const SceneObject*, MAX_DEPTH> pa{}, pb{};
    size_t na = 0, nb = 0;
    for (const SceneObject* o = a; o && na < MAX_DEPTH; o = o->Parent())
        pa[na++] = o;
    for (const SceneObject* o = b; o && nb < MAX_DEPTH; o = o->Parent())
        pb[nb++] = o;
    // Walk down from the roots while the chains agree.
    size_t i = 0;
    while (i < na && i < nb && pa[na - 1 - i] == pb[nb - 1 - i])
        ++i;
    if (i == na) return i < nb; // `a` is an ancestor of `b` (or the same object)
    if (i == nb) return false;
    const SceneObject* x = pa[na - 1 - i];
    const SceneObject* y = pb[nb - 1 - i];
    if (i == 0) {
        for (const SceneObject* r : scene.Roots()) {
            if (r == x) return true;
            if (r == y) return false;
        }
        return false;
    }
    for (const Transform* c : pa[na - i]->GetTransform().Children()) {
        if (&c->Object() == x) return true;
        if (&c->Object() == y) return false;
    }
    return false;
}

} // namespace

void UiSystem::AddCanvas(Canvas& canvas) {
    _known.emplace_back(&canvas);
}

const std::vector<Canvas*>& UiSystem::CanvasesInOrder() const {
    // Kept between calls so that routing pointers does not reach the heap every event; the
    // canvases registered themselves, so a scene of thousands of objects is not searched.
    std::vector<Canvas*>& canvases = _canvases;
    canvases.clear();
    size_t kept = 0;
    for (size_t i = 0; i < _known.size(); ++i) {
        Canvas* c = _known[i].Get();
        if (!c) continue; // destroyed
        _known[kept++] = _known[i];
        if (c->Object().ActiveInHierarchy()) canvases.push_back(c);
    }
    _known.resize(kept);
    // Sort order, then hierarchy order; an insertion sort: there are few canvases.
    const auto before = [this](const Canvas* a, const Canvas* b) {
        if (a->SortOrder() != b->SortOrder()) return a->SortOrder() < b->SortOrder();
        return HierarchyBefore(GetScene(), &a->Object(), &b->Object());
    };
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && before(canvases[j], canvases[j - 1]); --j)
            std::swap(canvases[j], canvases[j - 1]);
    for (Canvas* c : canvases)
        c->SetViewport(_viewport);
    return canvases;
}

namespace {

// Walks a canvas subtree in drawing order and remembers the last (topmost) target under `point`.
void HitWalk(SceneObject& o, glm::vec2 point, bool blocked, Graphic*& hit) {
    if (!o.ActiveInHierarchy()) return;
    if (const GroupOpacity* g = o.Get<GroupOpacity>(); g && !g->BlocksRaycasts()) blocked = true;
    if (!blocked)
        if (Graphic* graphic = o.Get<Graphic>(); graphic && graphic->Enabled() && graphic->RaycastTarget())
            if (const UiRect* rect = o.Get<UiRect>(); rect && rect->CanvasBox().Contains(point))
                hit = graphic;
    for (Transform* c : o.GetTransform().Children())
        HitWalk(c->Object(), point, blocked, hit);
}

} // namespace

Graphic* UiSystem::HitTest(glm::vec2 pixel) const {
    Graphic* hit = nullptr;
    for (Canvas* canvas : CanvasesInOrder()) {
        Graphic* inCanvas = nullptr;
        const glm::vec2 point = canvas->FromPixels(pixel);
        for (Transform* c : canvas->GetTransform().Children())
            HitWalk(c->Object(), point, false, inCanvas);
        if (inCanvas) hit = inCanvas; // a later canvas is drawn on top
    }
    return hit;
}

glm::vec2 UiSystem::WidgetCenterPixels(const UiRect& rect) const {
    for (const SceneObject* o = &rect.Object(); o; o = o->Parent())
        if (Canvas* canvas = o->Get<Canvas>()) {
            canvas->SetViewport(_viewport);
            return canvas->ToPixels(rect.CanvasBox().Center());
        }
    return {0.0f, 0.0f};
}

PointerHandler* UiSystem::HandlerFor(SceneObject* from, bool drag) const {
    for (SceneObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components())
            if (auto* h = dynamic_cast<PointerHandler*>(c.get());
                h && h->IsActiveAndEnabled() && (!drag || h->WantsDrag()))
                return h;
        if (o->Get<Canvas>()) break;
    }
    return nullptr;
}

PointerEvent UiSystem::MakeEvent(glm::vec2 pixel) const {
    PointerEvent e;
    e.position = pixel;
    e.pressPosition = _pressPosition;
    e.delta = pixel - _lastPosition;
    const auto& canvases = CanvasesInOrder();
    if (!canvases.empty()) e.canvasPosition = canvases.back()->FromPixels(pixel);
    return e;
}

void UiSystem::InputSampled() {
    // Decided before any component runs, so the post taps and the tap attack of this frame see it.
    const InputState& input = GetScene().GetEngine().Input();
    if (input.PointerDown()) {
        Graphic* hit = HitTest(input.PointerPosition());
        PointerHandler* handler = hit ? HandlerFor(&hit->Object(), false) : nullptr;
        _pressReachesWorld = !hit || (handler && handler->LetsPressThrough());
    }
}

void UiSystem::Ui() {
    const InputState& input = GetScene().GetEngine().Input();
    const glm::vec2 pixel = input.PointerPosition();
    if (input.PointerDown()) {
        _pressPosition = _lastPosition = pixel;
        _dragging = false;
        Graphic* hit = HitTest(pixel);
        PointerHandler* handler = hit ? HandlerFor(&hit->Object(), false) : nullptr;
        _pressed = handler;
        _dragTarget = hit ? HandlerFor(&hit->Object(), true) : nullptr;
        if (handler) handler->OnPointerDown(MakeEvent(pixel));
    } else if (!input.PointerHeld() && !input.PointerUp()) {
        _pressReachesWorld = true;
    }

    if (input.PointerHeld() && !input.PointerDown()) {
        if (!_dragging && glm::length(pixel - _pressPosition) > DRAG_THRESHOLD_PIXELS) {
            _dragging = true;
            _lastPosition = _pressPosition; // the drag follows the pointer from where it was pressed
            if (PointerHandler* d = _dragTarget.Get()) d->OnBeginDrag(MakeEvent(pixel));
        } else if (_dragging && pixel != _lastPosition) {
            if (PointerHandler* d = _dragTarget.Get()) d->OnDrag(MakeEvent(pixel));
        }
        _lastPosition = pixel;
    }

    if (input.PointerUp()) {
        const PointerEvent e = MakeEvent(pixel);
        PointerHandler* pressed = _pressed.Get();
        if (pressed) pressed->OnPointerUp(e);
        if (_dragging) {
            if (PointerHandler* d = _dragTarget.Get()) d->OnEndDrag(e);
        } else if (pressed) {
            Graphic* hit = HitTest(pixel);
            if (hit && HandlerFor(&hit->Object(), false) == pressed) pressed->OnPointerClick(e);
        }
        _pressed = nullptr;
        _dragTarget = nullptr;
        _dragging = false;
        _lastPosition = pixel;
    }
}

} // namespace tl

namespace tl {
UiSystem& UiSystem::Of(Scene& scene) {
    return scene.System<UiSystem>();
}
} // namespace tl
