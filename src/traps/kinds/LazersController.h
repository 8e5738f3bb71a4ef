#pragma once
// Decides which enemies one attack of the superman's eye lasers may burn: when the lasers start,
// the enemies in range inside the cone in front of the figure, nearest first, up to a limit. The
// beams' relays hand it whatever they touch, and it burns only the listed ones, each once.

#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/LazerTargetHandler.h"

#include <array>
#include <memory>
#include <vector>

namespace tl {

class Collider;
class SceneObject;
class SupermanTrap;

class LazersController : public Component, public LazerTargetHandler {
public:
    static constexpr int TARGETS_BUFFER_SIZE = 200;

    LazersController();

    // Animation events of the attack: the lasers start and stop.
    void PrepareAttackData();
    void ClearAttackData();
    void AttackTarget(SceneObject& target) override;

    const std::vector<Ref<SceneObject>>& SortedEnemies() const { return _sortedEnemies; }
    const std::vector<Ref<SceneObject>>& BurnableEnemies() const { return _burnableEnemies; }

    static void Reflect(TypeBuilder<LazersController>& t);

private:
    void AddEnemy(SceneObject& enemy, float distance2);

    int _enemyBurnLimit = 20;
    float _burnRadius = 20.0f;
    LayerMask _targetLayer;
    Ref<SupermanTrap> _trap;
    std::unique_ptr<std::array<Collider*, TARGETS_BUFFER_SIZE>> _targetsInRange;
    std::vector<Ref<SceneObject>> _sortedEnemies;
    std::vector<float> _sortedDistances;
    std::vector<Ref<SceneObject>> _burnableEnemies;
};

} // namespace tl
