/*
 * Turns a press into a radial push on nearby enemies, and offers the same push to other code
 * through EnemyExploder. OnFrame filters the press, HitEnemies casts it to the ground and collects
 * the colliders around the hit point, and PushOf works out the push for each enemy. Explode starts
 * from a given point instead and gives no feedback, haptics or event.
 */
#include "enemies/TapKiller.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "enemies/FeedbackEffects.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "ui/HapticManager.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

namespace tl {

void TapKiller::Reflect(TypeBuilder<TapKiller>& t) {
    t.Field("_raycastLayer", &TapKiller::_raycastLayer)
        .Field("_enemiesLayer", &TapKiller::_enemiesLayer)
        .Field("_pushRadius", &TapKiller::_pushRadius)
        .Min(0)
        .Field("_pushForce", &TapKiller::_pushForce)
        .Min(0)
        .Field("_upperMod", &TapKiller::_upperMod)
        .Range(0, 1);
}

void TapKiller::OnFrame() {
    const GameStatesManager* states = GameStatesManager::Instance();
    // The stage is tested first, so presses outside a wave never reach the ray cast.
    if (!states || states->Stage() != LevelStages::EnemiesWave) return;
    const InputState& input = GetEngine().Input();
    if (!input.PointerDown()) return;
    if (const UiSystem* ui = GetScene().FindSystem<UiSystem>(); ui && !ui->PressReachesWorld()) return;
    HitEnemies(input.PointerPosition());
}

namespace {

// The direction is normalised in 3D, but its height is then replaced by upMod * power. For an
// offset of (3, 4, 0), power 10 and upMod 1 the push is (6, 10, 0). When both points coincide the
// direction is zero, which avoids dividing by zero and leaves a push straight up.
glm::vec3 PushOf(const glm::vec3& from, const glm::vec3& to, float power, float upMod) {
    const glm::vec3 d = to - from;
    const float len = glm::length(d);
    const glm::vec3 dir = len > 1e-6f ? d / len : glm::vec3(0.0f);
    return {dir.x * power, upMod * power, dir.z * power};
}

} // namespace

bool TapKiller::HitEnemies(glm::vec2 screenPosition) {
    Camera* camera = Camera::Main(GetScene());
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(screenPosition);
    PhysicsSystem& physics = PhysicsSystem::Of(GetScene());
    const auto hit = physics.Raycast(ray.origin, ray.direction, 100.0f, _raycastLayer, false);
    if (!hit) return false;
    // Comes before the enemy search, so a tap that hits only ground still gets its feedback and
    // returns true.
    if (FeedbackEffects* feedback = FeedbackEffects::Instance()) feedback->GroundTap(hit->point);
    // Only the first count entries belong to this tap; the array is a member and may hold
    // colliders of earlier taps behind them.
    const int count = physics.OverlapSphere(hit->point, _pushRadius, _enemiesLayer, _hittedEnemies, true);
    if (count <= 0) return true;
    if (HapticManager* h = HapticManager::Instance()) h->Play(VibroImpact::EnemyTap);
    // The number sent counts colliders found, including those without an Enemy that the loop
    // skips.
    if (GetEngine().Events().Enabled()) GetEngine().Events().Emit("tap", {{"hits", count}});
    for (int i = 0; i < count; ++i) {
        Collider* c = _hittedEnemies[static_cast<size_t>(i)];
        Enemy* enemy = c ? c->Object().Get<Enemy>() : nullptr;
        if (!enemy) continue; // something else on the enemies' layer
        enemy->Push(PushOf(hit->point, enemy->GetTransform().Position(), _pushForce, _upperMod));
    }
    return true;
}

void EnemyExploder::Explode(Scene& scene, LayerMask layer, const glm::vec3& epicenter, float radius,
                            float pushPower, float upMod) {
    // The array is not initialised, so only the first count entries may be read. Being local, it
    // also stays intact if a push leads to another Explode.
    std::array<Collider*, MAX_HITS> hits; // this call's own scratch, on the stack
    const int count = PhysicsSystem::Of(scene).OverlapSphere(epicenter, radius, layer, hits, true);
    for (int i = 0; i < count; ++i) {
        Collider* c = hits[static_cast<size_t>(i)];
        Enemy* enemy = c ? c->Object().Get<Enemy>() : nullptr;
        if (!enemy) continue;
        enemy->Push(PushOf(epicenter, enemy->GetTransform().Position(), pushPower, upMod));
    }
}

} // namespace tl
