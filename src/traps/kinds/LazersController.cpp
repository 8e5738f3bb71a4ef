/*
 * Picks the targets one laser attack may burn, then filters what the beams touch against that
 * choice. PrepareAttackData gathers colliders in a sphere, keeps those inside the trap's cone,
 * orders them through AddEnemy and copies the nearest into _burnableEnemies. AttackTarget burns a
 * touched object only if it is listed, and uses up its entry. Before preparation, or after
 * clearing, the list is empty and nothing burns.
 */
#include "traps/kinds/LazersController.h"

#include "enemies/Enemy.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneObject.h"
#include "traps/kinds/SupermanTrap.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

void LazersController::Reflect(TypeBuilder<LazersController>& t) {
    t.Field("_enemyBurnLimit", &LazersController::_enemyBurnLimit)
        .Min(0)
        .Field("_burnRadius", &LazersController::_burnRadius)
        .Min(0)
        .Field("_targetLayer", &LazersController::_targetLayer)
        .Field("_trap", &LazersController::_trap)
        .Required()
        .Method("PrepareAttackData", &LazersController::PrepareAttackData)
        .Method("ClearAttackData", &LazersController::ClearAttackData);
}

LazersController::LazersController()
    : _targetsInRange(std::make_unique<std::array<Collider*, TARGETS_BUFFER_SIZE>>()) {
    // Room for a full overlap buffer, so filling the lists during an attack does not reallocate.
    _sortedEnemies.reserve(TARGETS_BUFFER_SIZE);
    _sortedDistances.reserve(TARGETS_BUFFER_SIZE);
    _burnableEnemies.reserve(TARGETS_BUFFER_SIZE);
}

// Every attack starts from empty lists: a stop event that never came cannot grow them, and a
// stickman listed by an old attack that has since come back as a new one is not burnable.
void LazersController::PrepareAttackData() {
    ClearAttackData();
    // The cone's angle is split evenly about forward: 90 degrees admits targets less than 45
    // degrees off, with height differences counting too.
    const float half = _trap->RotateAngle() * 0.5f;
    const glm::vec3 origin = GetTransform().Position();
    const glm::vec3 forward = GetTransform().Forward();
    const int count = PhysicsSystem::Of(GetScene())
                          .OverlapSphere(origin, _burnRadius, _targetLayer, *_targetsInRange, true);
    for (int i = 0; i < count; ++i) {
        Collider* c = (*_targetsInRange)[static_cast<size_t>(i)];
        if (!c) continue;
        const glm::vec3 d = c->GetTransform().Position() - origin;
        const float length = glm::length(d);
        // A target at the origin has no direction, and dividing by its length would break the
        // angle.
        if (length < 1e-6f) continue;
        // Rounding can lift the product just above 1, where acos gives NaN; the comparison would
        // then drop a target dead ahead.
        const float cosine = glm::clamp(glm::dot(forward, d / length), -1.0f, 1.0f);
        if (glm::degrees(std::acos(cosine)) < half) AddEnemy(c->Object(), length * length);
    }
    // A negative limit counts as 0, and the limit never exceeds what was found: 20 with 7 found
    // gives 7.
    const size_t n = std::min(_sortedEnemies.size(), static_cast<size_t>(std::max(_enemyBurnLimit, 0)));
    _burnableEnemies.insert(_burnableEnemies.end(), _sortedEnemies.begin(),
                            _sortedEnemies.begin() + static_cast<long>(n));
}

// Nearest first; an enemy as far as ones already listed goes after them.
void LazersController::AddEnemy(SceneObject& enemy, float distance2) {
    const auto at = std::upper_bound(_sortedDistances.begin(), _sortedDistances.end(), distance2);
    // Taken before the insert below, which invalidates the iterator. Adding 9 to distances 4, 9,
    // 16 gives index 2, and both lists must use it to stay paired.
    const auto index = at - _sortedDistances.begin();
    _sortedDistances.insert(at, distance2);
    _sortedEnemies.insert(_sortedEnemies.begin() + index, Ref<SceneObject>(&enemy));
}

void LazersController::ClearAttackData() {
    _sortedEnemies.clear();
    _sortedDistances.clear();
    _burnableEnemies.clear();
}

void LazersController::AttackTarget(SceneObject& target) {
    const auto it = std::find_if(_burnableEnemies.begin(), _burnableEnemies.end(),
                                 [&](const Ref<SceneObject>& r) { return r.Get() == &target; });
    if (it == _burnableEnemies.end()) return;
    // Removed before the Enemy lookup, so a listed object without that component uses up its entry
    // too.
    _burnableEnemies.erase(it);
    Enemy* enemy = target.Get<Enemy>();
    if (!enemy) return;
    Enemy::AttackerScope scope(&_trap->KindName());
    enemy->Burn();
}

} // namespace tl
