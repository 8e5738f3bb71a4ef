#pragma once
// A capsule collider standing along the object's Y axis; the height runs tip to tip. The radius
// scales with the larger of the X and Z scales, the height with Y.

#include "platform/physics/Collider.h"

namespace tl {

class CapsuleCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);
    float Height() const { return _height; }
    void SetHeight(float height);

    ShapeDesc Shape() const override { return ShapeDesc::Capsule(_radius, _height); }

    static void Reflect(TypeBuilder<CapsuleCollider>& t) {
        t.Field("_radius", &CapsuleCollider::_radius).Min(0).Field("_height", &CapsuleCollider::_height);
    }

private:
    float _radius = 0.5f;
    float _height = 2.0f;
};

} // namespace tl
