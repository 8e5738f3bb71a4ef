#pragma once
// The root of a UI tree: a portrait reference resolution (1080 x 1920) scaled to the viewport so
// that the whole reference area fits; the canvas area grows along the longer side.

#include "platform/ui/UiRect.h"

namespace tl {

class Canvas : public Component {
public:
    glm::vec2 ReferenceResolution() const { return _referenceResolution; }
    int SortOrder() const { return _sortOrder; }

    // Pixels per reference unit for a viewport, and the canvas area in reference units.
    float ScaleFor(glm::vec2 viewport) const;
    UiBox AreaFor(glm::vec2 viewport) const;
    // The viewport the canvas was last laid out for (set by whoever draws or routes pointers).
    glm::vec2 Viewport() const { return _viewport; }
    void SetViewport(glm::vec2 v) { _viewport = v; }
    UiBox Area() const { return AreaFor(_viewport); }

    // Canvas space (y up, reference units) to window pixels (y down) and back.
    glm::vec2 ToPixels(glm::vec2 canvasPoint) const;
    glm::vec2 FromPixels(glm::vec2 pixel) const;

    static void Reflect(TypeBuilder<Canvas>& t);

protected:
    void OnCreate() override; // makes sure the scene routes pointers to its UI

private:
    glm::vec2 _referenceResolution{1080.0f, 1920.0f};
    int _sortOrder = 0;
    glm::vec2 _viewport{1080.0f, 1920.0f};
};

} // namespace tl
