#pragma once
// A control point of a rail's curve: the world position of its object.

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class BezierPoint : public Component {
public:
    glm::vec3 Position() const { return GetTransform().Position(); }

    static void Reflect(TypeBuilder<BezierPoint>& t) {}
};

} // namespace tl
