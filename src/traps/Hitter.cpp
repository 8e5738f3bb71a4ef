/*
 * Turns the direction from trap to enemy into a push of configurable strength.
 */
#include "traps/Hitter.h"

#include "enemies/Enemy.h"

namespace tl {

void Hitter::Reflect(TypeBuilder<Hitter>& t) {
    t.Field("_hitForce", &Hitter::_hitForce).Min(0).Field("_hitUpperMod", &Hitter::_hitUpperMod).Range(0, 1);
}

glm::vec3 Hitter::PushForce(const Enemy& enemy) const {
    const glm::vec3 d = DirectionTo(enemy);
    // With the defaults, direction (0.6, 0, 0.8) gives (6, 8, 8); a zero direction still lifts by
    // 8.
    return {d.x * _hitForce, _hitUpperMod * _hitForce, d.z * _hitForce};
}

void Hitter::Hit(Enemy& enemy) {
    enemy.Push(PushForce(enemy));
}

} // namespace tl
