/*
 * Works out the two ends of the finish strip at start, picks running targets between them, and
 * makes a stickman that enters the trigger jump forward.
 */
#include "enemies/EnemyDestination.h"

#include "enemies/Enemy.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"

namespace tl {

void EnemyDestination::Reflect(TypeBuilder<EnemyDestination>& t) {
    t.Field("_destinationRange", &EnemyDestination::_destinationRange)
        .Min(0)
        .Field("_fallOutHeight", &EnemyDestination::_fallOutHeight);
}

float EnemyDestination::FallOutHeight() {
    const EnemyDestination* d = Instance();
    return d ? d->_fallOutHeight : -1e9f; // a scene without a finish area has no floor to fall past
}

void EnemyDestination::OnStart() {
    const glm::vec3 p = GetTransform().Position();
    _leftBound = {p.x - _destinationRange / 2.0f, p.y, p.z};
    _rightBound = {p.x + _destinationRange / 2.0f, p.y, p.z};
}

// Needs the ends set by OnStart. Centred on x = 0 with a range of 5 they lie at -2.5 and 2.5, so a
// draw of 0.75 gives 1.25.
glm::vec3 EnemyDestination::GetRandomDestination() const {
    const float v = GetEngine().Rng().Value();
    return _leftBound + (_rightBound - _leftBound) * v;
}

void EnemyDestination::OnTriggerEnter(Collider& other) {
    if (Enemy* enemy = other.Object().Get<Enemy>()) enemy->Jump(GetTransform().Forward() * 2.5f);
}

} // namespace tl
