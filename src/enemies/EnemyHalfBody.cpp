/*
 * Plays out the lower half of a sliced stickman. EnableDying places it, picks up the animation and
 * starts Moving, which slides it forward until OnAnimStopped ends that and starts the fade.
 * Switching off then makes it opaque again for its next use.
 */
#include "enemies/EnemyHalfBody.h"

#include "enemies/BodyFade.h"
#include "enemies/ColorsManager.h"
#include "platform/animation/Animator.h"
#include "platform/render/PartsRenderer.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace tl {

void EnemyHalfBody::Reflect(TypeBuilder<EnemyHalfBody>& t) {
    t.Field("_animator", &EnemyHalfBody::_animator)
        .Required()
        .Field("_dieAnimFramesCount", &EnemyHalfBody::_dieAnimFramesCount)
        .Min(0)
        .Field("_renderer", &EnemyHalfBody::_renderer)
        .Required()
        .Field("_alphaDelay", &EnemyHalfBody::_alphaDelay)
        .Min(0)
        .Field("_alphaDuration", &EnemyHalfBody::_alphaDuration)
        .Min(0)
        .Field("_alphaCurve", &EnemyHalfBody::_alphaCurve)
        .Field("_greyscaleID", &EnemyHalfBody::_greyscaleID)
        .Field("_whiteMult", &EnemyHalfBody::_whiteMult)
        .Min(0)
        .Method("OnAnimStopped", &EnemyHalfBody::OnAnimStopped);
}

void EnemyHalfBody::EnableDying(const glm::vec3& position, const glm::quat& rotation, float moveSpeed,
                                const std::string& currentAnimName, int currentAnimFrame, float animSpeed) {
    PartsRenderer* renderer = _renderer.Get();
    // The grey set is put on once and stays through later uses, as this half is never shown in
    // other colours.
    if (!_initialized) {
        _initialized = true;
        const std::string key = _greyscaleID + " " + renderer->Object().Name();
        renderer->SetMaterials(
            ColorsManager::GetGreyscaledMaterials(key, renderer->Materials(), COLOR_BLACK, _whiteMult));
    }
    GetTransform().SetPose(position, rotation);
    Object().SetActive(true);
    // Play takes a fraction of the clip: frame 9 of 18 starts it at 0.5. The lower limit of 1
    // prevents a division by zero.
    _animator->Play(currentAnimName, 0,
                    static_cast<float>(currentAnimFrame) /
                        static_cast<float>(std::max(1, _dieAnimFramesCount)));
    _animator->SetFloat(SPEED_ANIM_NAME, animSpeed);
    _animator->SetTrigger(DIE_ANIM_NAME);
    StartRoutine(Moving(moveSpeed));
}

Routine EnemyHalfBody::Moving(float speed) {
    for (;;) {
        Transform& t = GetTransform();
        // Moves at a quarter of the given speed: 4 units per second over a 0.02 second frame gives
        // 0.02 units.
        t.SetPosition(t.Position() + t.Forward() * (speed * GetEngine().Time().Delta() * 0.25f));
        co_await NextFrame{};
    }
}

// Moving loops forever, so it has to be stopped here or the half would slide on while it fades.
void EnemyHalfBody::OnAnimStopped() {
    StopAllRoutines();
    StartRoutine(Disappearing());
}

Routine EnemyHalfBody::Disappearing() {
    co_await GameSeconds{_alphaDelay};
    co_await FadeBody(GetEngine(), _renderer.Get(), _alphaDuration, _alphaCurve, false);
    Object().SetActive(false);
}

// The fade leaves the material transparent and EnableDying does not reset it, so without this a
// reused half would start out invisible.
void EnemyHalfBody::OnSwitchOff() {
    PartsRenderer* renderer = _renderer.Get();
    if (renderer->Materials().empty()) return;
    Material& first = renderer->GetMaterial(0);
    Color c = first.MainColor();
    c.a = 1.0f;
    first.SetMainColor(c);
}

} // namespace tl
