/*
 * Moves one money icon from an origin to the target while it swings out to a random side and back.
 * Initialize supplies the target, radius and curves that Pull relies on. Pull places the icon and
 * starts Flight, which raises Pulled on arrival and then switches the object off.
 */
#include "screens/PullableMoney.h"

#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiRect.h"
#include "ui/GameSounds.h"

#include <algorithm>

namespace tl {

namespace {
// An empty curve counts as linear. The clamp cuts overshoot, and also holds a last step past the
// end, such as 1.03, at 1.
float Curve(const EasingCurve& curve, float t) {
    return std::clamp(curve.Empty() ? t : curve.Evaluate(t), 0.0f, 1.0f);
}
} // namespace

void PullableMoney::Initialize(glm::vec2 targetPos, float spreadRadius, const EasingCurve& moveToTagetCurve,
                               const EasingCurve& spreadCurve, const EasingCurve& gatheringCurve) {
    _targetPosition = targetPos;
    _spreadRadius = spreadRadius;
    _moveToTargetCurve = moveToTagetCurve;
    _spreadCurve = spreadCurve;
    _gatheringToTargetCurve = gatheringCurve;
    _rt = Object().Get<UiRect>();
}

void PullableMoney::Pull(glm::vec2 originPos, float duration) {
    Object().SetActive(true);
    if (UiRect* rt = _rt.Get()) rt->SetAnchoredPosition(originPos);
    // A uniform point inside the unit circle.
    Random& random = GetEngine().Rng();
    glm::vec2 s;
    // Draws from the square and rejects its corners: (0.9, 0.9) has a squared length of 1.62 and
    // is drawn again.
    do {
        s = {random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
    } while (s.x * s.x + s.y * s.y > 1.0f);
    StartRoutine(Flight(originPos, s * _spreadRadius, duration));
}

Routine PullableMoney::Flight(glm::vec2 origin, glm::vec2 spread, float duration) {
    UiRect* rt = _rt.Get();
    float t = 0.0f;
    co_await NextFrame{};
    for (;;) {
        t += GetEngine().Time().RealDelta();
        const float p = duration > 0.0f ? t / duration : 1.0f;
        const glm::vec2 base = origin + (_targetPosition - origin) * Curve(_moveToTargetCurve, p);
        // Each half of the flight runs its own curve from 0 to 1. With linear curves the offset is
        // half the spread at 0.25, all of it at 0.5, half at 0.75 and none at 1.
        const glm::vec2 offset = p <= 0.5f
                                     ? spread * Curve(_spreadCurve, 2.0f * p)
                                     : spread * (1.0f - Curve(_gatheringToTargetCurve, 2.0f * (p - 0.5f)));
        if (rt) rt->SetAnchoredPosition(base + offset);
        if (p >= 1.0f) break;
        co_await NextFrame{};
    }
    Pulled.Raise();
    if (GameSounds* sounds = GameSounds::Instance()) sounds->Play(SoundCue::Coin);
    if (rt) rt->SetAnchoredPosition(_targetPosition);
    // Leaves the icon at the target for one more frame before it disappears.
    co_await NextFrame{};
    Object().SetActive(false);
}

} // namespace tl
