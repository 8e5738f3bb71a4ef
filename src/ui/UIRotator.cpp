#include "ui/UIRotator.h"

#include "platform/scene/Transform.h"

namespace tl {

void UIRotator::Reflect(TypeBuilder<UIRotator>& t) {
    t.Field("_rotationSpeed", &UIRotator::_rotationSpeed);
}

// The viewer looks along +Z, so a positive turn about +Z is counter-clockwise on screen.
void UIRotator::OnFrame() {
    GetTransform().Rotate({0.0f, 0.0f, -_rotationSpeed});
}

} // namespace tl
