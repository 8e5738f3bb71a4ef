#pragma once
// A box collider: full size along the object's axes, centred on the collider's centre.

#include "platform/physics/Collider.h"

namespace tl {

class BoxCollider : public Collider {
public:
    const glm::vec3& Size() const { return _size; }
    void SetSize(const glm::vec3& size);

    ShapeDesc Shape() const override { return ShapeDesc::Box(_size * 0.5f); }

    static void Reflect(TypeBuilder<BoxCollider>& t) { t.Field("_size", &BoxCollider::_size); }

private:
    glm::vec3 _size{1.0f};
};

} // namespace tl
