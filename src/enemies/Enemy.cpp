/*
 * Takes one pooled body through a life. Spawn sends it off on the navigation agent, Throw hands it
 * over to physics, and a lethal verb marks it dead and starts a coroutine that reports the kill,
 * fades the body and switches it off. Slice builds on Push and Push on Throw, so the verb and
 * renderer chosen first must survive the later calls. PostEnableDeath ends a life on real time
 * instead. OnSwitchOff puts the body back as it was, so whatever a new verb alters has to be reset
 * there too.
 */
#include "enemies/Enemy.h"

#include "enemies/BodyFade.h"
#include "enemies/ColorsManager.h"
#include "enemies/EnemyHalfBody.h"
#include "enemies/FeedbackEffects.h"
#include "enemies/MoveAndAnimSpeedRatio.h"
#include "enemies/PoolManager.h"
#include "enemies/WaveProgress.h"
#include "platform/animation/Animator.h"
#include "platform/navigation/NavAgent.h"
#include "platform/outside/Platform.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/render/PartsRenderer.h"
#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>

namespace tl {

void Enemy::Reflect(TypeBuilder<Enemy>& t) {
    t.Field("_animator", &Enemy::_animator)
        .Required()
        .Field("_collider", &Enemy::_collider)
        .Required()
        .Field("_rigidbody", &Enemy::_rigidbody)
        .Required()
        .Field("_navMesh", &Enemy::_navMesh)
        .Required()
        .Field("_defaultEnemyLayerIndex", &Enemy::_defaultEnemyLayerIndex)
        .Range(0, 31)
        .Field("_deadEnemyLayerIndex", &Enemy::_deadEnemyLayerIndex)
        .Range(0, 31)
        .Field("_upperBody", &Enemy::_upperBody)
        .Required()
        .Field("_fullBody", &Enemy::_fullBody)
        .Required()
        .Field("_greyscaleID", &Enemy::_greyscaleID)
        .Field("_whiteMult", &Enemy::_whiteMult)
        .Min(0)
        .Field("_disappearDelay", &Enemy::_disappearDelay)
        .Min(0)
        .Field("_disappearDuration", &Enemy::_disappearDuration)
        .Min(0)
        .Field("_disappearCurve", &Enemy::_disappearCurve)
        .Field("_speedRatio", &Enemy::_speedRatio)
        .Required()
        .Field("_minSpeedMult", &Enemy::_minSpeedMult)
        .Min(0)
        .Field("_maxSpeedMult", &Enemy::_maxSpeedMult)
        .Min(0)
        .Field("_burnedShader", &Enemy::_burnedShader)
        .Field("_burnedColor", &Enemy::_burnedColor)
        .Field("_scatterDelay", &Enemy::_scatterDelay)
        .Min(0)
        .Field("_scatterDuration", &Enemy::_scatterDuration)
        .Min(0)
        .Field("_scatterCurve", &Enemy::_scatterCurve)
        .Field("_headPoint", &Enemy::_headPoint)
        .Required()
        .Field("_scatterEffectPoint", &Enemy::_scatterEffectPoint)
        .Required()
        .Field("_splashEffectPoint", &Enemy::_splashEffectPoint)
        .Required();
}

SceneObject* Enemy::HeadPoint() const {
    ApplyPose();
    return _headPoint.Get();
}

// The body's nodes hold the pose only once asked (the renderer draws from the animator's): the
// points read on them are read after this.
void Enemy::ApplyPose() const {
    _animator->ApplyPose();
}
PartsRenderer* Enemy::CurrentRenderer() const {
    return _currentRenderer.Get();
}

void Enemy::Spawn(const glm::vec3& spawnPosition, const glm::vec3& destionationPosition, int priority) {
    // The full body's materials are captured before a death can grey or burn them; OnSwitchOff
    // copies this set back after each life.
    if (!_initialized) {
        _initialized = true;
        _defaultFullBodyMaterials = _fullBody->Materials();
        _rigidbody->SetMaxAngularVelocity(30.0f);
        // The greyed sets' keys are made now, not at the first death in a wave.
        for (PartsRenderer* body : {_fullBody.Get(), _upperBody.Get()})
            KeySlot(_greyKeys, body, COLOR_BLACK).key = _greyscaleID + " " + body->Object().Name();
    }
    GetTransform().SetPosition(spawnPosition);
    Object().SetActive(true);
    Animator* animator = _animator.Get();
    animator->SetBool(MOVING_ANIM_NAME, true);
    NavAgent* agent = _navMesh.Get();
    // Every life draws from the authored speed: a pooled stickman must not compound its draws.
    if (_authoredSpeed < 0.0f) _authoredSpeed = agent->Speed();
    const float base = _authoredSpeed;
    // With an authored speed of 2 and multipliers 0.7 and 1.4 the draw lies between 1.4 and 2.8.
    // Drawing from the current speed instead could take a second life up to 3.92.
    const float speed = GetEngine().Rng().Range(base * _minSpeedMult, base * _maxSpeedMult);
    agent->SetSpeed(speed);
    // The animation follows the drawn speed, not the authored one, so the legs keep pace with the
    // ground.
    animator->SetFloat(SPEED_ANIM_NAME, _speedRatio->GetAnimationSpeed(speed));
    agent->SetAvoidancePriority(priority);
    // The agent is moved to the spawn point before it gets a destination, so its path starts there
    // and not where the last life ended.
    agent->Warp(spawnPosition);
    agent->SetDestination(destionationPosition);
    // Only when kept: building the fields would reach the heap on every spawn, kill and escape.
    if (GetEngine().Events().Enabled()) GetEngine().Events().Emit("spawn", {{"enemy", Object().Name()}});
}

// Hands the body from the navigation agent to physics. It leaves the dead flag alone: Jump uses it
// on a living stickman, Push on a dying one.
void Enemy::Throw(const glm::vec3& force) {
    _rigidbody->SetKinematic(false);
    _navMesh->SetEnabled(false);
    Random& random = GetEngine().Rng();
    // Drawn in separate statements because C++ leaves the evaluation order of arguments open; this
    // way x, y and z take their numbers from the generator in a fixed order.
    const float r1 = random.Range(-1.0f, 1.0f);
    const float r2 = random.Range(-1.0f, 1.0f);
    const float r3 = random.Range(-1.0f, 1.0f);
    _rigidbody->AddVelocityChange(force);
    _rigidbody->AddTorque(glm::vec3(30.0f * r1, 30.0f * r2, 30.0f * r3));
    _animator->SetTrigger(FALL_ANIM_NAME);
}

// Reads the kinematic flag as the mark of a throw: Throw clears it and OnSwitchOff sets it again.
bool Enemy::IsThrownAlive() const {
    return !_isDead && !_rigidbody->IsKinematic();
}

// Not a lethal verb: layer, verb and dead flag stay as they are, so a jumper that drops out of the
// world counts as an escape.
void Enemy::Jump(const glm::vec3& force) {
    Throw(force);
}

// The first choice holds for the whole life. Slice picks the upper body and then calls Push, whose
// request for the full body is ignored here, so the fade runs on the half still shown. OnSwitchOff
// frees the choice.
void Enemy::SelectRenderer(PartsRenderer* renderer) {
    if (_rendererSelected) return;
    _currentRenderer = renderer;
    _rendererSelected = true;
}

// Throws the body at once but leaves the kill report to DyingWithDelay. A verb already recorded is
// kept, so a slice that passes through here is still reported as a slice.
void Enemy::Push(const glm::vec3& force) {
    Object().SetLayer(_deadEnemyLayerIndex);
    if (!_isDead) {
        if (_killVerb.empty()) RecordAttacker();
        _killVerb = _killVerb.empty() ? "push" : _killVerb;
    }
    _isDead = true;
    SelectRenderer(_fullBody.Get());
    SetGreyscaledMaterials(_fullBody.Get());
    Throw(force);
    StartRoutine(DyingWithDelay());
}

// Freezes the body in its current pose by switching off the agent and the animator; OnSwitchOff
// turns both on again. On a body already sliced the renderer choice stands, so the upper half is
// the one coloured.
void Enemy::Burn() {
    Object().SetLayer(_deadEnemyLayerIndex);
    if (!_isDead && _killVerb.empty()) {
        RecordAttacker();
        _killVerb = "burn";
    }
    _isDead = true;
    SelectRenderer(_fullBody.Get());
    SetRendererColor(_burnedColor, _burnedShader);
    _navMesh->SetEnabled(false);
    _animator->SetEnabled(false);
    // Tells PostEnableDeath to restart the burn on real time and not treat this as an ordinary
    // corpse.
    _isBurning = true;
    StartRoutine(Burning(false));
}

void Enemy::Slice(const glm::vec3& pushForce) {
    Object().SetLayer(_deadEnemyLayerIndex);
    if (!_isDead && _killVerb.empty()) {
        RecordAttacker();
        // Recorded before the call to Push below, which would otherwise name the kill a push.
        _killVerb = "slice";
    }
    _isDead = true;
    SelectRenderer(_upperBody.Get());
    SetGreyscaledMaterials(_upperBody.Get());
    PoolManager* pools = PoolManager::Instance();
    // The lower half takes over position, rotation and speed before Push turns the agent off and
    // triggers the fall. With no pool or no free half the slice goes on without it.
    if (EnemyHalfBody* half = pools ? pools->GetStickmanHalfBody() : nullptr) {
        const AnimatorClipInfo info = _animator->GetCurrentClipInfo(0);
        const int frame = static_cast<int>(info.weight * info.length * info.frameRate);
        const float animSpeed = _animator->GetFloat(SPEED_ANIM_NAME);
        const float speed = _navMesh->Speed();
        half->EnableDying(GetTransform().Position(), GetTransform().Rotation(), speed, MOVING_ANIM_NAME,
                          frame, animSpeed);
    }
    // From here the upper body stands in for the full one; OnSwitchOff swaps them back.
    _fullBody->Object().SetActive(false);
    _upperBody->Object().SetActive(true);
    ShowSplash(false);
    Push(pushForce);
}

// Takes a splash from the pool and places it before switching it on. With realTime its particles
// run on the real clock, so they play even while game time stands still. Without a pool or a free
// effect nothing is shown.
void Enemy::ShowSplash(bool realTime) {
    PoolManager* pools = PoolManager::Instance();
    ParticleEffect* splash = pools ? pools->GetSplashEffect() : nullptr;
    if (!splash) return;
    if (realTime) ParticleEffect::SetClockInSubtree(splash->Object(), ParticleClock::Real);
    ApplyPose();
    splash->GetTransform().SetPosition(_splashEffectPoint->GetTransform().Position());
    splash->Object().SetActive(true);
}

// Several paths end here for the same death: the delayed routines, PostEnableDeath and the fall
// out of the world. The flag lets the first one through, so the wave counts the stickman once.
void Enemy::ReportKill() {
    if (_countedAsKilled) return;
    _countedAsKilled = true;
    if (EventLog& events = GetEngine().Events(); events.Enabled())
        events.Emit("kill", {{"enemy", Object().Name()},
                             {"verb", _killVerb.empty() ? "push" : _killVerb},
                             {"trap", _killedBy.empty() ? "tap" : _killedBy}});
    if (FeedbackEffects* feedback = FeedbackEffects::Instance())
        feedback->Kill(_killVerb.empty() ? std::string_view("push") : std::string_view(_killVerb),
                       GetTransform().Position());
    if (WaveProgress* progress = WaveProgress::Instance()) progress->IncreaseProgressCounter(true);
}

// Ends the life without waiting for game time, in one of three ways: a burning body restarts its
// burn on the real clock, a living one is splashed and switched off at once, and a dead one is
// reported now and fades with the scatter timing.
void Enemy::PostEnableDeath() {
    if (_isBurning) {
        // The burn on game time must end first, or two routines would fade the same body.
        StopAllRoutines();
        StartRoutine(Burning(true));
        return;
    }
    if (!_isDead) {
        // This verb still counts in the wave progress, but FeedbackEffects::Kill shows and plays
        // nothing for it.
        _killVerb = "clear";
        ShowSplash(true);
        ReportKill();
        Disable();
        return;
    }
    ReportKill();
    StartRoutine(Disappearing(_scatterDuration, _scatterCurve, true));
}

namespace {
struct HeldAttackerSlot {
    const std::string* attacker = nullptr;
};
} // namespace

// Returns the slot itself, not a copy: AttackerScope writes through the reference and puts the
// previous pointer back when it ends, so nested scopes unwind in order.
const std::string*& Enemy::HeldAttacker() {
    return Platform::Current().Slot<HeldAttackerSlot>().attacker;
}

// Copies the name, because the kill is often reported after the scope that held the pointer has
// closed; a push reports 0.2 seconds later. Outside a scope the name is cleared, which ReportKill
// turns into "tap".
void Enemy::RecordAttacker() {
    if (const std::string* attacker = HeldAttacker())
        _killedBy = *attacker;
    else
        _killedBy.clear();
}

void Enemy::ReachFinish() {
    ShowSplash(false);
    if (GetEngine().Events().Enabled()) GetEngine().Events().Emit("escape", {{"enemy", Object().Name()}});
    if (FeedbackEffects* feedback = FeedbackEffects::Instance()) feedback->ShredderHit();
    if (WaveProgress* progress = WaveProgress::Instance()) progress->IncreaseProgressCounter(false);
    // Comes last, since switching off resets the state of this life.
    Disable();
}

void Enemy::Disable() {
    Object().SetActive(false);
}

void Enemy::OnFrame() {
    // A body thrown clear of the shredder leaves the world: it still leaves the game exactly once,
    // so the level can end.
    if (GetTransform().Position().y >= EnemyDestination::FallOutHeight()) return;
    // A living body that falls out counts as an escape, a dead one as a kill. If its routine has
    // already reported the kill, ReportKill does nothing and the body is just switched off.
    if (!_isDead) {
        if (GetEngine().Events().Enabled())
            GetEngine().Events().Emit("escape", {{"enemy", Object().Name()}, {"fell", true}});
        if (WaveProgress* progress = WaveProgress::Instance()) progress->IncreaseProgressCounter(false);
    } else {
        ReportKill();
    }
    Disable();
}

void Enemy::OnSwitchOff() {
    Object().SetLayer(_defaultEnemyLayerIndex);
    _animator->SetEnabled(true);
    _animator->Rebind();
    _rendererSelected = false;
    _currentRenderer = nullptr;
    _collider->SetEnabled(true);
    _rigidbody->SetKinematic(true);
    _navMesh->SetEnabled(true);
    GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    // Before the first Spawn no materials have been captured, so there is nothing to copy back.
    // The upper body is not restored here: Slice copies its grey set in anew.
    if (_initialized) _fullBody->CopyMaterials(_defaultFullBodyMaterials);
    _fullBody->Object().SetActive(true);
    _upperBody->Object().SetActive(false);
    // Let go so that the next burn takes its own effect from the pool; Burning reuses a remembered
    // one.
    _ashEffect = nullptr;
    _countedAsKilled = _isBurning = _isDead = false;
    _killVerb.clear();
    _killedBy.clear();
}

void Enemy::SetGreyscaledMaterials(PartsRenderer* renderer) {
    // Keyed by the renderer being greyed, so each body part gets a set that fits its own slots.
    // The key and the copy into the renderer's own materials are made once per body part.
    MaterialKey& slot = KeySlot(_greyKeys, renderer, COLOR_BLACK);
    if (slot.key.empty()) slot.key = _greyscaleID + " " + renderer->Object().Name();
    renderer->CopyMaterials(
        ColorsManager::GreyscaledMaterials(slot.key, renderer->Materials(), COLOR_BLACK, _whiteMult));
}

// Finds the slot for this renderer and colour, or claims the first free one. A newly claimed or
// recycled slot comes back with an empty key, which the caller must fill.
Enemy::MaterialKey& Enemy::KeySlot(std::array<MaterialKey, 2>& slots, const PartsRenderer* renderer,
                                   Color color) {
    for (MaterialKey& slot : slots)
        if (slot.renderer == renderer && slot.color == color) return slot;
    for (MaterialKey& slot : slots)
        if (!slot.renderer) {
            slot.renderer = renderer;
            slot.color = color;
            return slot;
        }
    // More body parts than slots: the last slot serves them in turn.
    MaterialKey& last = slots.back();
    last = MaterialKey{renderer, color, {}};
    return last;
}

// Needs SelectRenderer to have run in this life. For a stickman "A" with body "B" and the default
// burned colour the key reads "A B (0.120, 0.100, 0.090, 1.000)".
void Enemy::SetRendererColor(Color color, const std::string& shader) {
    PartsRenderer* renderer = _currentRenderer.Get();
    TL_CHECK(renderer, "no body part selected to colour");
    MaterialKey& slot = KeySlot(_colorKeys, renderer, color);
    if (slot.key.empty())
        slot.key = fmt::format("{} {} ({:.3f}, {:.3f}, {:.3f}, {:.3f})", Object().Name(),
                               renderer->Object().Name(), color.r, color.g, color.b, color.a);
    renderer->CopyMaterials(
        ColorsManager::ColoredMaterials(slot.key, color, COLOR_BLACK, renderer->Materials()));
    if (!shader.empty())
        for (size_t i = 0; i < renderer->Materials().size(); ++i)
            renderer->GetMaterial(i).SetShader(shader);
}

// Runs on game time throughout. With the default fields the kill is reported at 0.2 seconds, the
// fade starts at 2.2 and takes 1 second.
Routine Enemy::DyingWithDelay() {
    co_await GameSeconds{0.2};
    ReportKill();
    co_await GameSeconds{_disappearDelay};
    co_await Disappearing(_disappearDuration, _disappearCurve, false);
    Disable();
}

Routine Enemy::Burning(bool unscaledTime) {
    if (!unscaledTime) co_await GameSeconds{_scatterDelay};
    ReportKill();
    // Ash left by an interrupted burn is moved to the real clock, so the restart does not spawn a
    // second cloud.
    if (ParticleEffect* ash = _ashEffect.Get()) {
        ParticleEffect::SetClockInSubtree(ash->Object(), ParticleClock::Real);
    } else if (PoolManager* pools = PoolManager::Instance()) {
        if (ParticleEffect* effect = pools->GetScatteringEffect()) {
            _ashEffect = effect;
            ApplyPose();
            effect->GetTransform().SetPosition(_scatterEffectPoint->GetTransform().Position());
            effect->Object().SetActive(true);
            if (unscaledTime) ParticleEffect::SetClockInSubtree(effect->Object(), ParticleClock::Real);
        }
    }
    if (unscaledTime)
        co_await RealSeconds{0.4};
    else
        co_await GameSeconds{0.4};
    StartRoutine(Disappearing(_scatterDuration, _scatterCurve, unscaledTime));
}

// The curve is held by reference across the waits, so it must outlive the routine; a temporary
// would dangle after the first suspension.
Routine Enemy::Disappearing(float duration, const EasingCurve& curve, bool unscaledTime) {
    PartsRenderer* renderer = _currentRenderer.Get();
    co_await FadeBody(GetEngine(), renderer ? renderer : _fullBody.Get(), duration, curve, unscaledTime);
    Disable();
}

} // namespace tl
