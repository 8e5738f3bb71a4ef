/*
 * Turns a head through two paths that meet in _currentAngleOffset: a routine started on appearing
 * moves the offset over time, and OnAfterFrame adds it to the head's animated pose. Attacking
 * sweeps switch eyes, animation and effect on and off together through SetAttacking. The form
 * selects the renderer, the eye slot and the routine; the routine is picked only once, so the form
 * must be settled before OnTrapAppeared.
 */
#include "traps/kinds/SupermanTrap.h"

#include "platform/animation/Animator.h"
#include "platform/math/Euler.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/KindMotion.h"

#include <string>

namespace tl {

void SupermanTrap::Reflect(TypeBuilder<SupermanTrap>& t) {
    t.Field("_animator", &SupermanTrap::_animator)
        .Required()
        .Field("_effect", &SupermanTrap::_effect)
        .Required()
        .Field("_head", &SupermanTrap::_head)
        .Required()
        .Field("_rotateAngle", &SupermanTrap::_rotateAngle)
        .Min(0)
        .Field("_rotateDelay", &SupermanTrap::_rotateDelay)
        .Min(0)
        .Field("_rotateDuration", &SupermanTrap::_rotateDuration)
        .Min(0)
        .Field("_rotateCurve", &SupermanTrap::_rotateCurve)
        .Field("_renderer", &SupermanTrap::_renderer)
        .Required()
        .Field("_eyesMaterialIndex", &SupermanTrap::_eyesMaterialIndex)
        .Min(0)
        .Field("_eyesEmission", &SupermanTrap::_eyesEmission)
        .Field("_rendererUpgraded", &SupermanTrap::_rendererUpgraded)
        .Required()
        .Field("_eyesUpgradedMaterialIndex", &SupermanTrap::_eyesUpgradedMaterialIndex)
        .Min(0)
        .Field("_eyesUpgradedEmission", &SupermanTrap::_eyesUpgradedEmission)
        .Field("_defaultRenderers", &SupermanTrap::_defaultRenderers)
        .Field("_upgradedRenderers", &SupermanTrap::_upgradedRenderers);
}

MeshRenderer* SupermanTrap::CurrentRenderer() const {
    return _fullyUpgraded ? _rendererUpgraded.Get() : _renderer.Get();
}

int SupermanTrap::CurrentEyesIndex() const {
    return _fullyUpgraded ? _eyesUpgradedMaterialIndex : _eyesMaterialIndex;
}

// Checks both forms whichever is in use, and reports the first bad slot. Slots count from zero, so
// the default slot 3 needs a renderer with at least four materials and slot 5 one with at least
// six.
std::optional<LoadProblem> SupermanTrap::CheckLoaded() const {
    const struct {
        const MeshRenderer* renderer;
        int slot;
        const char* field;
    } forms[] = {{_renderer.Get(), _eyesMaterialIndex, "_eyesMaterialIndex"},
                 {_rendererUpgraded.Get(), _eyesUpgradedMaterialIndex, "_eyesUpgradedMaterialIndex"}};
    for (const auto& form : forms) {
        if (!form.renderer) continue; // a missing renderer is reported as a required reference
        const size_t count = form.renderer->Materials().size();
        if (form.slot >= 0 && static_cast<size_t>(form.slot) < count) continue;
        return LoadProblem{this, form.field,
                           "a material slot of \"" + form.renderer->Object().Path() + "\" (it has " +
                               std::to_string(count) + ")"};
    }
    return std::nullopt;
}

// The load checked the eye slots against the renderers; a renderer whose materials were replaced
// since has no eyes to light, and the glow is skipped.
Material* SupermanTrap::EyesMaterialMutable() const {
    MeshRenderer* renderer = CurrentRenderer();
    const int slot = CurrentEyesIndex();
    if (slot < 0 || static_cast<size_t>(slot) >= renderer->Materials().size()) return nullptr;
    return &renderer->GetMaterial(static_cast<size_t>(slot));
}

const Material* SupermanTrap::EyesMaterial() const {
    return EyesMaterialMutable();
}

void SupermanTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    for (const auto& o : _defaultRenderers)
        if (SceneObject* p = o.Get()) p->SetActive(false);
    for (const auto& o : _upgradedRenderers)
        if (SceneObject* p = o.Get()) p->SetActive(true);
}

// Pause reads the multiplier as it begins, so a wait already running keeps its length.
void SupermanTrap::UpgradeSpeed(int upgradeLevel) {
    _delayMult = SpeedPreset().Shrinking(upgradeLevel);
}

void SupermanTrap::OnTrapAppeared() {
    Initialize();
    StartRoutine(_fullyUpgraded ? ProcessingUpgraded() : ProcessingDefault());
}

// Must run before the first attack: SetAttacking puts this colour back when a sweep ends, and
// reading it during an attack would save the glow as the resting colour.
void SupermanTrap::Initialize() {
    if (const Material* eyes = EyesMaterial()) _defaultEyesEmission = eyes->GetColor(EMISSION_PROPERTY);
}

Routine SupermanTrap::Pause() {
    co_await GameSeconds{_rotateDelay * _delayMult};
}

Routine SupermanTrap::ProcessingDefault() {
    // The opening turn goes from the centre to one side without attacking. It covers half the
    // angle of a full sweep in half the time, so the average speed matches: by default 45 degrees
    // in 0.25 seconds, then 90 in 0.5.
    co_await Rotating(_rotateAngle, _rotateDuration * 0.5f, false);
    co_await Pause();
    for (;;) {
        co_await Rotating(-_rotateAngle, _rotateDuration, true);
        co_await Pause();
        co_await Rotating(_rotateAngle, _rotateDuration, true);
        co_await Pause();
    }
}

Routine SupermanTrap::ProcessingUpgraded() {
    co_await Rotating(_rotateAngle, _rotateDuration * 0.5f, false);
    co_await Pause();
    for (;;) {
        co_await Rotating(-_rotateAngle, _rotateDuration, true);
        // Keeps the attack off for a frame between the two sweeps. Without it the end of one and
        // the start of the next would fall in the same frame, and the animator could miss the
        // change.
        co_await NextFrame{};
        co_await Rotating(_rotateAngle, _rotateDuration, true);
        co_await Pause();
    }
}

void SupermanTrap::SetAttacking(bool attacking) {
    _attacking = attacking;
    // With no eye material only the glow is left out; the animation, sound and effect still
    // follow.
    if (Material* eyes = EyesMaterialMutable())
        eyes->SetColor(EMISSION_PROPERTY, attacking ? (_fullyUpgraded ? _eyesUpgradedEmission : _eyesEmission)
                                                    : _defaultEyesEmission);
    _animator->SetBool(ATTACKING_PARAMETER, attacking);
    if (attacking) PlayAttackSound();
    attacking ? _effect->Play() : _effect->Stop();
}

// Moves the offset from wherever it stands to finalAngleOffset, which is measured from the head's
// pose and not from the current turn. From 45 to -45 with a linear curve, halfway gives 45 + 0.5 *
// (-90) = 0.
Routine SupermanTrap::Rotating(float finalAngleOffset, float duration, bool useAttack) {
    const float start = _currentAngleOffset;
    float elapsed = 0.0f;
    if (useAttack) SetAttacking(true);
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, duration);
        // The clamp keeps a curve that overshoots from turning the head past either end of the
        // sweep.
        const float k = glm::clamp(_rotateCurve.Evaluate(r), 0.0f, 1.0f);
        _currentAngleOffset = start + k * (finalAngleOffset - start);
        co_await NextFrame{};
        // Tested after the frame wait, so the last angle is shown for a frame while the attack is
        // still on.
        if (r >= 1.0f) break;
    }
    // A curve need not end at 1; setting the target outright makes the next sweep start from the
    // exact side angle.
    _currentAngleOffset = finalAngleOffset;
    if (useAttack) SetAttacking(false);
}

// After the animation has posed the figure: the sideways turn goes on top of the head's pose. A
// frame in which nothing posed the head keeps the pose from before the last turn, so the turn
// never adds up over frames.
void SupermanTrap::OnAfterFrame() {
    Transform& head = _head->GetTransform();
    // A rotation equal to the one stored last time means nothing has posed the head since, so the
    // saved pose stands. The first call has nothing to compare with and takes the pose as it is.
    if (!_headTurned || head.LocalRotation() != _headTurnedRotation) _headPose = head.LocalEulerAngles();
    // With a pose of 10 degrees and an offset of 45 the head stands at 55. If the next frame
    // leaves it unposed and the offset is 40, it goes to 50, not 95.
    head.SetLocalEulerAngles({_headPose.x, _headPose.y + _currentAngleOffset, _headPose.z});
    // Read back from the transform instead of computed, so the exact comparison in the next frame
    // is against the value the transform really holds.
    _headTurnedRotation = head.LocalRotation();
    _headTurned = true;
}

} // namespace tl
