/*
 * Drives a glove between two local positions and keeps its collider live on the outward stroke
 * only. OnTrapAppeared records the rest and punch positions before it starts Processing, an
 * endless loop that waits, awaits Hitting for the punch, waits again and awaits Hitting for the
 * return. The loop is the only place that switches the collider back on.
 */
#include "traps/kinds/GloveTrap.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/KindMotion.h"

namespace tl {

void GloveTrap::Reflect(TypeBuilder<GloveTrap>& t) {
    t.Field("_glove", &GloveTrap::_glove)
        .Required()
        .Field("_punchRange", &GloveTrap::_punchRange)
        .Min(0)
        .Field("_punchDelay", &GloveTrap::_punchDelay)
        .Min(0)
        .Field("_punchDuration", &GloveTrap::_punchDuration)
        .Min(0)
        .Field("_punchCurve", &GloveTrap::_punchCurve)
        .Field("_returnDelay", &GloveTrap::_returnDelay)
        .Min(0)
        .Field("_returnDuration", &GloveTrap::_returnDuration)
        .Min(0)
        .Field("_returnCurve", &GloveTrap::_returnCurve)
        .Field("_singleGloveModel", &GloveTrap::_singleGloveModel)
        .Required()
        .Field("_doubleGloveModel", &GloveTrap::_doubleGloveModel)
        .Required();
}

Collider* GloveTrap::GloveCollider() const {
    return _gloveCollider.Get();
}

void GloveTrap::Enable(bool fullyUpgraded) {
    Trap::Enable(fullyUpgraded);
    if (!fullyUpgraded) return;
    _singleGloveModel->SetActive(false);
    _doubleGloveModel->SetActive(true);
}

void GloveTrap::UpgradeSpeed(int upgradeLevel) {
    // Takes hold at the next wait, since Processing reads the multiplier afresh each time.
    _delayMult = SpeedPreset().Shrinking(upgradeLevel);
}

void GloveTrap::OnTrapAppeared() {
    Initialize();
    StartRoutine(Processing());
}

void GloveTrap::Initialize() {
    // Must be read while the glove is at rest; read in mid-stroke, it would shift both end points.
    _gloveDefaultPosition = _glove->GetTransform().LocalPosition();
    _glovePunchPosition = _gloveDefaultPosition + glm::vec3(0.0f, 0.0f, _punchRange);
    _gloveCollider = _glove->FindInSubtree<Collider>(true);
    if (Collider* c = _gloveCollider.Get()) c->SetEnabled(false);
}

// The glove hurts only on its way out.
Routine GloveTrap::Processing() {
    // With the default timings a round takes about 0.5 + 0.3 + 0 + 0.5 = 1.3 seconds plus a few
    // frames; a multiplier of 0.5 brings that to about 1.05.
    for (;;) {
        co_await GameSeconds{_punchDelay * _delayMult};
        if (Collider* c = _gloveCollider.Get()) c->SetEnabled(true);
        PlayAttackSound();
        co_await Hitting(_glovePunchPosition, _punchCurve, _punchDuration);
        if (Collider* c = _gloveCollider.Get()) c->SetEnabled(false);
        co_await GameSeconds{_returnDelay * _delayMult};
        co_await Hitting(_gloveDefaultPosition, _returnCurve, _returnDuration);
    }
}

Routine GloveTrap::Hitting(glm::vec3 finalPosition, const EasingCurve& curve, float duration) {
    Transform& glove = _glove->GetTransform();
    const glm::vec3 start = glove.LocalPosition();
    float elapsed = 0.0f;
    co_await NextFrame{};
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, duration);
        // Halfway along a linear curve, a punch from z 0 to z 2 stands at z 1.
        glove.SetLocalPosition(start + curve.Evaluate(r) * (finalPosition - start));
        co_await NextFrame{};
        if (r >= 1.0f) break;
    }
    // Lands exactly on the target even if the curve does not end at 1, so errors cannot build up
    // from stroke to stroke.
    glove.SetLocalPosition(finalPosition);
}

} // namespace tl
