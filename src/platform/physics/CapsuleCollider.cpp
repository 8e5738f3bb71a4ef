/*
 * Both setters skip an equal value and otherwise store the new one before ShapeChanged reports the
 * collider.
 */
#include "platform/physics/CapsuleCollider.h"

namespace tl {

void CapsuleCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (_height == height) return;
    _height = height;
    ShapeChanged();
}

} // namespace tl
