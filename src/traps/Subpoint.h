#pragma once
// One sample of a rail's curve, in world coordinates.

#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

namespace tl {

struct Subpoint {
    glm::vec3 Position{0.0f};

    Subpoint() = default;
    explicit Subpoint(const glm::vec3& position) : Position(position) {}

    static void Reflect(TypeBuilder<Subpoint>& t) { t.Field("Position", &Subpoint::Position); }
};

} // namespace tl
