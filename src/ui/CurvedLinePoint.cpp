/*
 * Reads the rectangle anew on each call, so a moved point needs no refresh before the next layout.
 */
#include "ui/CurvedLinePoint.h"

#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"

namespace tl {

glm::vec3 CurvedLinePoint::Position() const {
    const UiRect* rect = Object().Get<UiRect>();
    if (!rect) return glm::vec3(0.0f);
    const glm::vec2 p = rect->AnchoredPosition();
    return {p.x, p.y, 0.0f};
}

} // namespace tl
