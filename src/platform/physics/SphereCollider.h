#pragma once
// A sphere collider. Under a non-uniform scale the radius follows the largest axis.

#include "platform/physics/Collider.h"

namespace tl {

class SphereCollider : public Collider {
public:
    float Radius() const { return _radius; }
    void SetRadius(float radius);

    ShapeDesc Shape() const override { return ShapeDesc::Sphere(_radius); }

    static void Reflect(TypeBuilder<SphereCollider>& t) {
        t.Field("_radius", &SphereCollider::_radius).Min(0);
    }

private:
    float _radius = 0.5f;
};

} // namespace tl
