/*
 * Takes a post from its free, pulsing state to carrying a trap. EnableTrap, AppearPost,
 * DisappearPost and UpgradeSize first call Gather, which records the authored positions and scales
 * that every later motion aims for. EnableTrap sets _activated, after which AppearPost and
 * DisappearPost do nothing. The motions are coroutines on real time: post and base run through
 * three MoveRoutine members, while UpgradeSize starts its own. A post under rails differs in two
 * ways: its base moves instead of shrinking, and it is the rails object that grows.
 */
#include "traps/TrapPost.h"
#include "traps/TrapPostRails.h"

#include "enemies/EnemiesSpawner.h"
#include "enemies/Enemy.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/PostPulsator.h"
#include "ui/GameSounds.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <utility>

namespace tl {

void TrapPost::Reflect(TypeBuilder<TrapPost>& t) {
    t.Field("_spawners", &TrapPost::_spawners)
        .Field("_post", &TrapPost::_post)
        .Required()
        .Field("_base", &TrapPost::_base)
        .Required()
        .Field("_disappearOffset", &TrapPost::_disappearOffset)
        .Field("_disappearDuration", &TrapPost::_disappearDuration)
        .Min(0)
        .Field("_railsDisappearDuration", &TrapPost::_railsDisappearDuration)
        .Min(0)
        .Field("_disappearCurve", &TrapPost::_disappearCurve)
        .Field("_appearDuration", &TrapPost::_appearDuration)
        .Min(0)
        .Field("_appearCurve", &TrapPost::_appearCurve)
        .Field("_pulsator", &TrapPost::_pulsator)
        .Required()
        .Field("_enableClearRadius", &TrapPost::_enableClearRadius)
        .Min(0)
        .Field("_clearTargetLayer", &TrapPost::_clearTargetLayer)
        .Field("_upscaleDuration", &TrapPost::_upscaleDuration)
        .Min(0)
        .Field("_upscaleCurve", &TrapPost::_upscaleCurve)
        .Field("_postRenderer", &TrapPost::_postRenderer)
        .Required()
        .Field("_mainPostMaterialIndex", &TrapPost::_mainPostMaterialIndex)
        .Min(0)
        .Field("_linePostMaterialIndex", &TrapPost::_linePostMaterialIndex)
        .Min(0)
        .Method("AppearPost", &TrapPost::AppearPost)
        .Method("DisappearPost", &TrapPost::DisappearPost)
        .Method("UpgradeSize", &TrapPost::UpgradeSize);
}

std::optional<LoadProblem> TrapPost::CheckLoaded() const {
    // Run after the required references were found set.
    const MeshRenderer* renderer = _postRenderer.Get();
    // The fields' minimum of 0 covers only the lower end; the upper end depends on the renderer.
    // With two materials, slots 0 and 1 pass and 2 is reported under the field that holds it.
    const size_t count = renderer->Materials().size();
    for (const auto& [slot, field] : {std::pair{_mainPostMaterialIndex, "_mainPostMaterialIndex"},
                                      std::pair{_linePostMaterialIndex, "_linePostMaterialIndex"}})
        if (slot < 0 || static_cast<size_t>(slot) >= count)
            return LoadProblem{this, field,
                               "a material slot of \"" + renderer->Object().Path() + "\" (it has " +
                                   std::to_string(count) + ")"};
    return std::nullopt;
}

TrapPost::TrapPost() {
    // Two movers exist because a post on rails moves its post and its base in overlapping or
    // chained steps, each with its own delay. All three share one argument order: subject, delay,
    // target, duration, curve, deactivate.
    _moving1 = std::make_unique<MoveRoutine>(
        *this, [this](auto s, float d, glm::vec3 p, float t, EasingCurve c, bool off) {
            return Moving(s, d, p, t, std::move(c), off);
        });
    _moving2 = std::make_unique<MoveRoutine>(
        *this, [this](auto s, float d, glm::vec3 p, float t, EasingCurve c, bool off) {
            return Moving(s, d, p, t, std::move(c), off);
        });
    _baseScaling = std::make_unique<MoveRoutine>(
        *this, [this](auto s, float d, glm::vec3 scale, float t, EasingCurve c, bool off) {
            return ScalingHandle(s, d, scale, t, std::move(c), off);
        });
}

TrapPost::~TrapPost() = default;

void TrapPost::OnStart() {
    StartRoutine(Starting());
}

void TrapPost::OnDestroy() {
    _moving1->Stop();
    _moving2->Stop();
    _baseScaling->Stop();
}

// Runs once, from OnStart or from an earlier call to one of the public steps. It must come before
// anything moves: read again after a disappearance, the sunken position would become the raised
// one. For example, a post at height 1 with an offset of -3 gets 1 and -2 as its two heights.
void TrapPost::Gather() {
    if (_gathered) return;
    _gathered = true;
    std::vector<Trap*> traps;
    Object().FindAllInSubtree<Trap>(traps, true);
    _traps.assign(traps.begin(), traps.end());
    _collider = Object().Get<Collider>();
    _rails = Object().FindInParents<TrapPostRails>();
    _appearedPostPosition = _post->GetTransform().LocalPosition();
    _disappearedPostPosition = _appearedPostPosition + glm::vec3(0.0f, _disappearOffset, 0.0f);
    _appearedBasePosition = _base->GetTransform().LocalPosition();
    _disappearedBasePosition = _appearedBasePosition + glm::vec3(0.0f, _disappearOffset, 0.0f);
    _appearedBaseScale = _base->GetTransform().LocalScale();
    _disappearedBaseScale = glm::vec3(0.01f);
    // Needs _rails to be set already, since ScalableTransform picks the rails object when there is
    // one and this post otherwise.
    _defaultScale = ScalableTransform().GetTransform().LocalScale();
}

Routine TrapPost::Starting() {
    Gather();
    // The frame's wait lets a trap placed right at the start set _activated first, so an occupied
    // post does not begin to pulse.
    co_await NextFrame{};
    if (!_activated) _pulsator->Enable(0.0f);
}

TrapPostRails* TrapPost::Rails() const {
    return _rails.Get();
}

// A post on rails grows with its whole carriage.
SceneObject& TrapPost::ScalableTransform() const {
    if (const TrapPostRails* rails = _rails.Get()) return rails->Object();
    return Object();
}

// Places the trap of the given kind and uses up the post. If several traps carry the index, each
// is enabled and the last becomes _enabledTrap. If none does, the post is still marked activated,
// a spawner may still start and the event is still sent.
void TrapPost::EnableTrap(int trapIndex, bool fullyUpgraded) {
    Gather();
    _pulsator->Disable();
    _pulsator->HideRing();
    for (const Ref<Trap>& ref : _traps) {
        Trap* trap = ref.Get();
        if (!trap || trap->TrapIndex() != trapIndex) continue;
        _enabledTrap = trap;
        trap->Enable(fullyUpgraded);
        // Applies the level stored by earlier upgrades, so a trap placed late starts at the speed
        // already reached.
        trap->UpgradeSpeed(_currentUpgradesLevel);
        if (trap->HidePostOnEnable()) {
            // Hiding takes precedence: a trap with both flags set hides the post, and its lowering
            // depth is ignored.
            _moving1->Start(_post, 0.0f, _disappearedPostPosition, _disappearDuration, _disappearCurve, true);
        } else if (trap->LowerPost()) {
            // The depth is a local height, not an offset from the raised position: a post at (1,
            // 2, 3) with depth -0.5 goes to (1, -0.5, 3). It stays active there, as it remains
            // visible.
            const glm::vec3 lowered(_appearedPostPosition.x, trap->LowerPostDepth(), _appearedPostPosition.z);
            _moving1->Start(_post, 0.0f, lowered, _disappearDuration, _disappearCurve, false);
        }
    }
    SetPostSolidColor();
    HidePostBase();
    ActivateSpawner();
    if (Collider* c = _collider.Get()) c->SetEnabled(false);
    _activated = true;
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::TrapPlaced);
    GetEngine().Events().Emit("trap_placed",
                              {{"post", Object().Name()}, {"trap", trapIndex}, {"upgraded", fullyUpgraded}});
    // Rails without a trap to carry stay where they are.
    if (TrapPostRails* rails = _rails.Get(); rails && _enabledTrap) rails->Enable();
}

void TrapPost::SetPostSolidColor() {
    MeshRenderer* renderer = _postRenderer.Get();
    // Works on a copy of the list and hands it back whole, so the renderer gets the changed slot
    // only through SetMaterials.
    std::vector<Material> materials = renderer->Materials();
    const auto count = static_cast<int>(materials.size());
    TL_CHECK(_mainPostMaterialIndex >= 0 && _mainPostMaterialIndex < count && _linePostMaterialIndex >= 0 &&
                 _linePostMaterialIndex < count,
             "a post material slot past the renderer's materials");
    materials[static_cast<size_t>(_linePostMaterialIndex)] =
        materials[static_cast<size_t>(_mainPostMaterialIndex)];
    renderer->SetMaterials(std::move(materials));
}

void TrapPost::HidePostBase() {
    if (_rails) return; // a post on rails keeps its base
    // The delay equals the time the post takes to sink, so the base shrinks afterwards: with a
    // duration of 0.4 it starts at 0.4 seconds and ends at 0.6.
    _baseScaling->Start(_base, _disappearDuration, _disappearedBaseScale, _disappearDuration * 0.5f,
                        _disappearCurve, true);
}

// Starts one spawner, picked at random from those not yet activated, so successive placements work
// through the list.
void TrapPost::ActivateSpawner() {
    std::vector<EnemiesSpawner*> free;
    for (const Ref<EnemiesSpawner>& ref : _spawners)
        if (EnemiesSpawner* s = ref.Get(); s && !s->Activated()) free.push_back(s);
    // Without this return, the index below would be drawn from an empty list.
    if (free.empty()) return;
    free[static_cast<size_t>(GetEngine().Rng().Range(0, static_cast<int>(free.size())))]->EnableSpawner();
}

void TrapPost::UpgradeTrap(UpgradeType upgradeType, int upgradesLevel) {
    // One level is shared by speed and damage: a damage upgrade also sets the speed level that a
    // trap placed here later starts with.
    _currentUpgradesLevel = upgradesLevel;
    // Before a trap is placed there is none to update, and the level is only kept for EnableTrap.
    if (upgradeType == UpgradeType::Speed)
        if (Trap* trap = EnabledTrap()) trap->UpgradeSpeed(upgradesLevel);
}

void TrapPost::UpgradeSize(float scaleMult) {
    Gather();
    _pulsator->BreakPulsating();
    // The target comes from the recorded default scale, not the current one, so calls do not
    // compound: 1.2 followed by 1.5 ends at 1.5 times the default. Scaling takes the target before
    // the delay, unlike the MoveRoutine calls.
    StartRoutine(Scaling(&ScalableTransform(), _defaultScale * scaleMult, 0.0f, _upscaleDuration,
                         _upscaleCurve, false));
}

void TrapPost::AppearPost() {
    Gather();
    if (_activated) return;
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::PostRise);
    EnableExplosion();
    // The base leads and the post follows. With an appear duration of 1, the base takes from 0 to
    // 0.5 seconds, the post rises from 0.5 to 1.5, and the pulse starts at 1.
    _moving2->Start(_post, _appearDuration * 0.5f, _appearedPostPosition, _appearDuration, _appearCurve,
                    false);
    if (_rails)
        _moving1->Start(_base, 0.0f, _appearedBasePosition, _appearDuration * 0.5f, _appearCurve, false);
    else
        _baseScaling->Start(_base, 0.0f, _appearedBaseScale, _appearDuration * 0.5f, _appearCurve, false);
    _pulsator->Enable(_appearDuration);
}

void TrapPost::DisappearPost() {
    Gather();
    if (_activated) return;
    // Reverses the order of AppearPost: the post sinks first, and the base waits for that whole
    // duration before it follows. Both are deactivated once they arrive.
    _moving1->Start(_post, 0.0f, _disappearedPostPosition, _disappearDuration, _disappearCurve, true);
    if (_rails)
        _moving2->Start(_base, _disappearDuration, _disappearedBasePosition, _railsDisappearDuration,
                        _disappearCurve, true);
    else
        _baseScaling->Start(_base, _disappearDuration, _disappearedBaseScale, _disappearDuration * 0.5f,
                            _disappearCurve, true);
    _pulsator->Disable();
}

void TrapPost::EnableExplosion() {
    const glm::vec3 center = GetTransform().Position();
    const int count = PhysicsSystem::Of(GetScene())
                          .OverlapSphere(center, _enableClearRadius, _clearTargetLayer, _hittedEnemies, true);
    // Only the first count entries belong to this query; the buffer is a member and may hold older
    // results beyond them.
    for (int i = 0; i < count; ++i) {
        Collider* c = _hittedEnemies[static_cast<size_t>(i)];
        // The clearing layers are meant to hold enemies only; anything else there is left alone.
        Enemy* enemy = c ? c->Object().Get<Enemy>() : nullptr;
        if (enemy) enemy->PostEnableDeath();
    }
}

// Subject and curve are taken by value because the coroutine outlives the call that started it,
// and a reference to a caller's local would dangle after the first wait.
Routine TrapPost::Moving(Ref<SceneObject> subject, float delay, glm::vec3 finalPosition, float duration,
                         EasingCurve curve, bool deactivateOnFinish) {
    co_await RealSeconds{delay};
    SceneObject* s = subject.Get();
    TL_CHECK_CO(s, "nothing to move");
    // An earlier disappearance may have left the part inactive, so it is switched on before it
    // moves.
    if (!s->ActiveSelf()) s->SetActive(true);
    // Read after the delay, so the motion begins wherever the part is by then and does not jump.
    const glm::vec3 start = s->GetTransform().LocalPosition();
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().RealDelta();
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // The clamp keeps the part between start and target even when the curve overshoots.
        s->GetTransform().SetLocalPosition(start + std::clamp(curve.Evaluate(t), 0.0f, 1.0f) *
                                                       (finalPosition - start));
        co_await NextFrame{};
        // The object may be destroyed during the wait, so the pointer from the previous frame must
        // not be used again.
        s = subject.Get();
        TL_CHECK_CO(s, "the part moved was destroyed while it moved");
        // Tests the value computed before the wait, so the last step is shown for a frame. A zero
        // duration gives 1 at once and ends after a single frame.
        if (t >= 1.0f) break;
    }
    // A curve need not end at exactly 1; this puts the part on its target regardless.
    s->GetTransform().SetLocalPosition(finalPosition);
    if (deactivateOnFinish) s->SetActive(false);
}

// Follows the same steps as Moving, but on the local scale.
Routine TrapPost::Scaling(Ref<SceneObject> subject, glm::vec3 finalScale, float delay, float duration,
                          EasingCurve curve, bool deactivateOnFinish) {
    co_await RealSeconds{delay};
    SceneObject* s = subject.Get();
    TL_CHECK_CO(s, "nothing to move");
    if (!s->ActiveSelf()) s->SetActive(true);
    const glm::vec3 start = s->GetTransform().LocalScale();
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().RealDelta();
        const float t = duration > 0.0f ? elapsed / duration : 1.0f;
        // Unclamped: a curve that overshoots overshoots the scale.
        s->GetTransform().SetLocalScale(start + curve.Evaluate(t) * (finalScale - start));
        co_await NextFrame{};
        s = subject.Get();
        TL_CHECK_CO(s, "the part moved was destroyed while it moved");
        if (t >= 1.0f) break;
    }
    // Removes whatever overshoot or shortfall the curve's last value left.
    s->GetTransform().SetLocalScale(finalScale);
    if (deactivateOnFinish) s->SetActive(false);
}

Routine TrapPost::ScalingHandle(Ref<SceneObject> subject, float delay, glm::vec3 finalScale, float duration,
                                EasingCurve curve, bool deactivateOnFinish) {
    // Only swaps the target and the delay into the order Scaling expects. It has no wait of its
    // own and returns Scaling's routine directly, so the curve is moved into that coroutine.
    return Scaling(subject, finalScale, delay, duration, std::move(curve), deactivateOnFinish);
}

} // namespace tl
