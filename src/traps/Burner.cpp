/*
 * Burns each enemy that HitHandler passes on, without any force.
 */
#include "traps/Burner.h"

#include "enemies/Enemy.h"

namespace tl {

void Burner::Hit(Enemy& enemy) {
    enemy.Burn();
}

} // namespace tl
