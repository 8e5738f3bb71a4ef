#include "enemies/EnemyDestination.h"

#include "core/SceneInstance.h"
#include "enemies/Enemy.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"

namespace tl {

namespace {
Ref<EnemyDestination> g_levelDestination;
float g_fallOutHeight = -15.0f;
} // namespace

void EnemyDestination::Reflect(TypeBuilder<EnemyDestination>& t) {
    t.Field("_destinationRange", &EnemyDestination::_destinationRange)
        .Field("_fallOutHeight", &EnemyDestination::_fallOutHeight);
}

void EnemyDestination::OnCreate() {
    g_levelDestination = this;
    g_fallOutHeight = _fallOutHeight;
}

float EnemyDestination::FallOutHeight() { return g_levelDestination ? g_fallOutHeight : -1e9f; }

void EnemyDestination::OnStart() {
    const glm::vec3 p = GetTransform().Position();
    _leftBound = {p.x - _destinationRange / 2.0f, p.y, p.z};
    _rightBound = {p.x + _destinationRange / 2.0f, p.y, p.z};
    g_fallOutHeight = _fallOutHeight;
}

glm::vec3 EnemyDestination::GetRandomDestination() const {
    const float v = GetEngine().Rng().Value();
    return _leftBound + (_rightBound - _leftBound) * v;
}

void EnemyDestination::OnTriggerEnter(Collider& other) {
    if (Enemy* enemy = other.Object().Get<Enemy>()) enemy->Jump(GetTransform().Forward() * 2.5f);
}

} // namespace tl
