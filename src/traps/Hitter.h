#pragma once
// Pushes an entering enemy away from the trap and up.

#include "traps/HitHandler.h"

namespace tl {

class Hitter : public HitHandler {
public:
    // (d.x * F, U * F, d.z * F) for the horizontal direction d from the trap to the enemy.
    glm::vec3 PushForce(const Enemy& enemy) const;

    static void Reflect(TypeBuilder<Hitter>& t);

protected:
    void Hit(Enemy& enemy) override;

private:
    float _hitForce = 10.0f;
    float _hitUpperMod = 0.8f;
};

} // namespace tl
