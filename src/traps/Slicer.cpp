/*
 * Slices an enemy with a force that ignores the direction's height: the defaults and direction
 * (0.6, 0, 0.8) give (3, 10, 4).
 */
#include "traps/Slicer.h"

#include "enemies/Enemy.h"

namespace tl {

void Slicer::Reflect(TypeBuilder<Slicer>& t) {
    t.Field("_hitForce", &Slicer::_hitForce).Min(0).Field("_hitUpperMod", &Slicer::_hitUpperMod).Range(0, 1);
}

glm::vec3 Slicer::SliceForce(const Enemy& enemy) const {
    const glm::vec3 d = DirectionTo(enemy);
    return {d.x * 0.5f * _hitForce, _hitUpperMod * _hitForce, d.z * 0.5f * _hitForce};
}

void Slicer::Hit(Enemy& enemy) {
    enemy.Slice(SliceForce(enemy));
}

} // namespace tl
