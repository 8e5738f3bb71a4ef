/*
 * Fills and recycles the per-frame draw list. Each UI item goes into the array for its kind and
 * also leaves an entry in _uiOrder, which is the sole record of how quads and texts interleave.
 * Text slots are reused through _uiTextCount, not erased.
 */
#include "platform/render/RenderList.h"

#include <algorithm>

namespace tl {

PixelRect PixelRect::Intersect(const PixelRect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(Right(), o.Right());
    const float bottom = std::min(Bottom(), o.Bottom());
    // Rectangles that do not overlap give zero size, never a negative one: x spans 0..10 and
    // 20..30 give left 20, right 10, width 0, and Contains then rejects every point.
    return {left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
}

void RenderList::Clear() {
    _meshes.clear();
    _particles.clear();
    _shadows.clear();
    _uiQuads.clear();
    _uiTextCount = 0;
    _uiOrder.clear();
}

void RenderList::AddMesh(MeshId mesh, const Material& material, const glm::mat4& model) {
    MeshDrawItem item;
    item.mesh = mesh;
    item.shading = material.Shading();
    item.blend = material.Blend();
    item.model = model;
    item.color = material.MainColor();
    item.emission = material.Emission();
    _meshes.push_back(item);
}

void RenderList::AddUiQuad(const UiQuadItem& item) {
    _uiOrder.push_back({UiKind::Quad, uint32_t(_uiQuads.size())});
    _uiQuads.push_back(item);
}

UiQuadItem& RenderList::AddUiQuad() {
    _uiOrder.push_back({UiKind::Quad, uint32_t(_uiQuads.size())});
    return _uiQuads.emplace_back();
}

void RenderList::AddUiText(const UiTextItem& item) {
    AddUiText() = item;
}

UiTextItem& RenderList::AddUiText() {
    if (_uiTextCount == _uiTexts.size()) _uiTexts.emplace_back();
    UiTextItem& item = _uiTexts[_uiTextCount];
    // Reset everything but the string's buffer.
    std::string text = std::move(item.text);
    text.clear();
    // Without this, a reused slot would carry over last frame's outline, clip or alignment.
    item = UiTextItem{};
    item.text = std::move(text);
    _uiOrder.push_back({UiKind::Text, uint32_t(_uiTextCount)});
    ++_uiTextCount;
    return item;
}

} // namespace tl
