/*
 * Filters trigger entries down to enemies and runs the subclass's Hit on them, using the trap
 * found at start for both the attacker's name and the push origin.
 */
#include "traps/HitHandler.h"

#include "enemies/Enemy.h"
#include "platform/physics/Collider.h"
#include "platform/scene/SceneObject.h"
#include "traps/Trap.h"

#include <glm/geometric.hpp>

namespace tl {

void HitHandler::OnStart() {
    _trap = Object().FindInParents<Trap>();
}

Trap* HitHandler::OwnerTrap() const {
    return _trap.Get();
}

void HitHandler::OnTriggerEnter(Collider& other) {
    Enemy* enemy = other.Object().Get<Enemy>();
    if (!enemy) return;
    // Declared before Hit so that the attacker is set for the whole call and released on return.
    Enemy::AttackerScope scope(Attacker());
    Hit(*enemy);
}

const std::string* HitHandler::Attacker() const {
    const Trap* trap = _trap.Get();
    return trap ? &trap->KindName() : nullptr;
}

glm::vec3 HitHandler::DirectionTo(const Enemy& enemy) const {
    const Trap* trap = _trap.Get();
    const glm::vec3 origin = trap ? trap->GetTransform().Position() : GetTransform().Position();
    const glm::vec3 d = enemy.GetTransform().Position() - origin;
    const float length = glm::length(d);
    if (length < 1e-6f) return glm::vec3(0.0f);
    // Height counts in the length but is then dropped, so an offset of (3, 4, 0) gives (0.6, 0,
    // 0).
    const glm::vec3 n = d / length;
    return {n.x, 0.0f, n.z};
}

} // namespace tl
