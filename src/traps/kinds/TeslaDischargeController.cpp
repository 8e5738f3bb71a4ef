/*
 * Strikes the enemy nearest to the coil and then lets the lightning jump from victim to victim.
 * Discharge makes the first strike and starts ChainReaction, which waits, looks around the last
 * aim point and strikes again until its jumps run out or a link is missing. The two share the list
 * of enemies already hit and the previous target with its aim point. Initialize supplies the
 * chain's length, radius and delay and should be called before the first Discharge.
 */
#include "traps/kinds/TeslaDischargeController.h"

#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/math/Euler.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/scene/SceneObject.h"
#include "traps/Trap.h"
#include "traps/TrapsManager.h"
#include "traps/kinds/LightningEffectController.h"
#include "traps/kinds/TrapPools.h"

#include <glm/geometric.hpp>

namespace tl {

void TeslaDischargeController::Reflect(TypeBuilder<TeslaDischargeController>& t) {
    t.Field("_enemyLayer", &TeslaDischargeController::_enemyLayer);
}

TeslaDischargeController::TeslaDischargeController()
    : _enemiesInRange(std::make_unique<std::array<Collider*, SEARCH_BUFFER_SIZE>>()) {
    _hittedEnemies.reserve(SEARCH_BUFFER_SIZE);
}

void TeslaDischargeController::Initialize(int chainLength, float chainRadius, float chainDelay) {
    _chainLength = chainLength;
    // The chain radius is scaled here, whereas Discharge uses its radius as given, so its caller
    // must pass one that is already scaled.
    _chainRadius = chainRadius * TrapsManager::ScaleMult(); // fixed from now on
    _chainDelay = chainDelay;
}

int TeslaDischargeController::SearchEnemies(const glm::vec3& origin, float radius) {
    // Fills the shared buffer and returns how many entries are valid. Each search overwrites the
    // one before, so results must be read before searching again. The buffer has room for 50
    // colliders.
    return PhysicsSystem::Of(GetScene()).OverlapSphere(origin, radius, _enemyLayer, *_enemiesInRange, true);
}

SceneObject* TeslaDischargeController::PreviousAimPoint() const {
    // A stickman that has left the game (switched off to its pool) may come back as a new one,
    // alive again: its head is no start for a jump.
    const Enemy* target = _previousTarget.Get();
    // The target must be both active and dead, so the chain goes on only if the strike has killed
    // it by the time of the next jump.
    if (!target || !target->Object().ActiveInHierarchy() || !target->IsDead()) return nullptr;
    return _previousAimPoint.Get();
}

bool TeslaDischargeController::WasHit(const SceneObject& enemy) const {
    for (const auto& hit : _hittedEnemies)
        if (hit.Get() == &enemy) return true;
    return false;
}

Enemy* TeslaDischargeController::GetClosestEnemy(const glm::vec3& origin, float radius) {
    const int count = SearchEnemies(origin, radius);
    Enemy* closest = nullptr;
    float best = 0.0f;
    for (int i = 0; i < count; ++i) {
        Collider* c = (*_enemiesInRange)[static_cast<size_t>(i)];
        Enemy* enemy = c ? c->Object().Get<Enemy>() : nullptr;
        if (!enemy || WasHit(enemy->Object())) continue; // a hit without a stickman is skipped
        // Distance is measured to the enemy's own position, not to its collider. Squared lengths
        // are enough for the comparison: enemies 2 and 3 units away compare as 4 and 9. On a tie
        // the one found first stays.
        const glm::vec3 d = enemy->GetTransform().Position() - origin;
        const float d2 = glm::dot(d, d);
        if (!closest || d2 < best) {
            closest = enemy;
            best = d2;
        }
    }
    return closest;
}

void TeslaDischargeController::Strike(Enemy& target) {
    // The attacker's name comes from the trap above this component in the hierarchy; with no trap
    // there, the strike has no named attacker.
    const Trap* trap = Object().FindInParents<Trap>();
    Enemy::AttackerScope scope(trap ? &trap->KindName() : nullptr);
    target.Burn();
}

void TeslaDischargeController::Discharge(float radius) {
    // Starts a fresh record, so an enemy hit by an earlier discharge can be chosen again. A chain
    // that broke off early leaves its entries for this line to clear.
    _hittedEnemies.clear();
    const glm::vec3 coil = GetTransform().Position();
    Enemy* target = GetClosestEnemy(coil, radius);
    if (!target) return;
    SceneObject* head = target->HeadPoint();
    // An enemy without a head point is aimed at through its own object.
    _previousAimPoint = head ? head : &target->Object();
    _previousTarget = target;
    EnableEffect(coil, _previousAimPoint->GetTransform().Position(), true);
    _hittedEnemies.emplace_back(&target->Object());
    Strike(*target);
    if (_chainLength > 0) StartRoutine(ChainReaction());
}

Routine TeslaDischargeController::ChainReaction() {
    for (int i = 0;; ++i) {
        // The count is of jumps, not of victims: a length of 4 burns up to five enemies, the first
        // by Discharge and the last about four delays later.
        if (i >= _chainLength) {
            _hittedEnemies.clear();
            co_return;
        }
        co_await GameSeconds{_chainDelay};
        SceneObject* from = PreviousAimPoint();
        if (!from) co_return; // the last one struck has left the game: the chain breaks
        // The position is taken after the delay, so the bolt leaves from where the last victim is
        // now. It is copied because the aim point is moved on to the next victim before the bolt
        // is drawn.
        const glm::vec3 source = from->GetTransform().Position();
        Enemy* next = GetClosestEnemy(source, _chainRadius);
        if (!next) co_return;
        // Recorded before the next search, so the lightning cannot jump back to an enemy of the
        // same chain.
        _hittedEnemies.emplace_back(&next->Object());
        Strike(*next);
        SceneObject* head = next->HeadPoint();
        _previousAimPoint = head ? head : &next->Object();
        _previousTarget = next;
        EnableEffect(source, _previousAimPoint->GetTransform().Position(), false);
    }
}

void TeslaDischargeController::EnableEffect(const glm::vec3& sourcePoint, const glm::vec3& targetPoint,
                                            bool chainOrigin) {
    const glm::vec3 scale = glm::vec3(1.0f) * TrapsManager::ScaleMult();
    PoolManager* pools = PoolManager::Instance();
    if (!pools) return;
    auto place = [&](SceneObject& o, const glm::vec3& at) {
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetLocalScale(scale);
    };
    // The discharge effect belongs to the coil, so it is shown for the first strike and not for
    // the jumps.
    if (chainOrigin)
        if (ParticleEffect* discharge = pools->GetLightningDischargeEffect()) {
            place(discharge->Object(), sourcePoint);
            discharge->Object().SetActive(true);
        }
    if (ParticleEffect* hit = pools->GetLightningHitEffect()) {
        place(hit->Object(), targetPoint);
        hit->Object().SetActive(true);
    }
    // The bolt sits at the target, faces along the line from source to target and gets the
    // distance as its length: points 3 apart on one axis and 4 on another give 5. Everything is
    // set before the object is switched on.
    if (LightningEffectController* bolt = TrapPools::GetLightningEffectController()) {
        place(bolt->Object(), targetPoint);
        const glm::vec3 d = targetPoint - sourcePoint;
        const float length = glm::length(d);
        // With the two points almost on top of each other there is no direction to divide out, so
        // the bolt keeps the rotation it had.
        if (length > 1e-6f) bolt->GetTransform().SetRotation(LookRotation(d / length));
        bolt->SetLightningLength(length);
        bolt->Object().SetActive(true);
    }
}

} // namespace tl
