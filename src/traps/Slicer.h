#pragma once
// Cuts an entering enemy in two and throws the halves: half as far sideways as a push, as high.

#include "traps/HitHandler.h"

namespace tl {

class Slicer : public HitHandler {
public:
    // (d.x * F / 2, U * F, d.z * F / 2).
    glm::vec3 SliceForce(const Enemy& enemy) const;

    static void Reflect(TypeBuilder<Slicer>& t);

protected:
    void Hit(Enemy& enemy) override;

private:
    float _hitForce = 10.0f;
    float _hitUpperMod = 1.0f;
};

} // namespace tl
