/*
 * Tells its base about a new radius, skipping equal values.
 */
#include "platform/physics/SphereCollider.h"

namespace tl {

void SphereCollider::SetRadius(float radius) {
    if (_radius == radius) return;
    _radius = radius;
    ShapeChanged();
}

} // namespace tl
