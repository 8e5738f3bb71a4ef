#pragma once
// A hand-placed point of a CurvedLine: a UI rectangle below the line whose anchored position is
// the point.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

namespace tl {

class CurvedLinePoint : public Component {
public:
    // The anchored position as (x, y, 0); the origin when the object has no rectangle.
    glm::vec3 Position() const;

    static void Reflect(TypeBuilder<CurvedLinePoint>&) {}
};

} // namespace tl
