/*
 * Stores a new box size and then calls ShapeChanged, unless nothing changed.
 */
#include "platform/physics/BoxCollider.h"

namespace tl {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (_size == size) return;
    _size = size;
    ShapeChanged();
}

} // namespace tl
