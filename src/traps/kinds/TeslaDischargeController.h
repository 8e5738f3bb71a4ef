#pragma once
// The tesla's coil: finds the enemy closest to it, burns it with a bolt, and lets the lightning
// jump on to the closest unburnt enemy near the last one struck, a few times in quick succession.

#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <vector>

namespace tl {

class Collider;
class Enemy;
class SceneObject;

class TeslaDischargeController : public Component {
public:
    static constexpr int SEARCH_BUFFER_SIZE = 50;

    TeslaDischargeController();

    void Initialize(int chainLength, float chainRadius, float chainDelay);
    int SearchEnemies(const glm::vec3& origin, float radius);
    void Discharge(float radius);

    int ChainLength() const { return _chainLength; }
    float ChainRadius() const { return _chainRadius; }
    const std::vector<Ref<SceneObject>>& HittedEnemies() const { return _hittedEnemies; }
    // The head the next jump starts from; none once that stickman has left the game.
    SceneObject* PreviousAimPoint() const;

    static void Reflect(TypeBuilder<TeslaDischargeController>& t);

private:
    Enemy* GetClosestEnemy(const glm::vec3& origin, float radius);
    bool WasHit(const SceneObject& enemy) const;
    void Strike(Enemy& target);
    Routine ChainReaction();
    void EnableEffect(const glm::vec3& sourcePoint, const glm::vec3& targetPoint, bool chainOrigin);

    LayerMask _enemyLayer;
    int _chainLength = 4;
    float _chainRadius = 3.0f;
    float _chainDelay = 0.1f;
    std::unique_ptr<std::array<Collider*, SEARCH_BUFFER_SIZE>> _enemiesInRange;
    std::vector<Ref<SceneObject>> _hittedEnemies;
    Ref<SceneObject> _previousAimPoint;
    Ref<Enemy> _previousTarget; // whose head the aim point is
};

} // namespace tl
