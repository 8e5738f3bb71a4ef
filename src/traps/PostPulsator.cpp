/*
 * Animates a model and a sprite between two scales each, using coroutines driven by real time. The
 * authored scales are captured once, before the first change, and all later targets come from that
 * capture. Enable runs an endless chain of Scaling passes, while Disable replaces whatever is
 * running with a single pass to the resting look. Switching the component off restores that look
 * at once, without a routine.
 */
#include "traps/PostPulsator.h"

#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace tl {

void PostPulsator::Reflect(TypeBuilder<PostPulsator>& t) {
    t.Field("_pulsatingModel", &PostPulsator::_pulsatingModel)
        .Required()
        .Field("_targetModelScaleMult", &PostPulsator::_targetModelScaleMult)
        .Min(0)
        .Field("_pulsatingSprite", &PostPulsator::_pulsatingSprite)
        .Required()
        .Field("_targetSpriteScaleMult", &PostPulsator::_targetSpriteScaleMult)
        .Min(0)
        .Field("_pulsatingDuration", &PostPulsator::_pulsatingDuration)
        .Min(0)
        .Field("_pulsatingCurve", &PostPulsator::_pulsatingCurve)
        .Field("_disappearDuration", &PostPulsator::_disappearDuration)
        .Min(0)
        .Field("_disappearCurve", &PostPulsator::_disappearCurve)
        .Method("Enable", &PostPulsator::Enable)
        .Method("Disable", &PostPulsator::Disable)
        .Method("BreakPulsating", &PostPulsator::BreakPulsating);
}

// Runs once, whichever of OnStart, Enable or Disable comes first. A second read could take a
// half-swollen scale for the default, and the marker would grow or shrink for good.
void PostPulsator::Capture() {
    if (_captured) return;
    const SceneObject* model = _pulsatingModel.Get();
    const SceneObject* sprite = _pulsatingSprite.Get();
    TL_CHECK(model && sprite, "_pulsatingModel or _pulsatingSprite is not set");
    _defaultModelScale = model->GetTransform().LocalScale();
    _defaultSpriteScale = sprite->GetTransform().LocalScale();
    // The two final scales play opposite parts: the model's is its swollen size, the sprite's its
    // hidden one. With the default multipliers, a model at scale 2 swells to 2.2 and a sprite at
    // scale 2 hides at 0.1.
    _finalModelScale = _defaultModelScale * _targetModelScaleMult;
    _finalSpriteScale = _defaultSpriteScale * _targetSpriteScaleMult;
    _captured = true;
}

void PostPulsator::OnStart() {
    Capture();
    // The marker starts hidden; the first pulse shows it.
    SceneObject* sprite = _pulsatingSprite.Get();
    TL_CHECK(sprite, "_pulsatingSprite is not set");
    sprite->GetTransform().SetLocalScale(_finalSpriteScale);
}

void PostPulsator::OnSwitchOff() {
    StopAllRoutines();
    // Before a capture the stored scales are still 1, and writing them would overwrite the
    // authored ones.
    if (!_captured) return;
    SceneObject* model = _pulsatingModel.Get();
    SceneObject* sprite = _pulsatingSprite.Get();
    TL_CHECK(model && sprite, "_pulsatingModel or _pulsatingSprite is not set");
    model->GetTransform().SetLocalScale(_defaultModelScale);
    sprite->GetTransform().SetLocalScale(_finalSpriteScale);
}

void PostPulsator::Enable(float delay) {
    Capture();
    StartRoutine(Pulsating(delay));
}

void PostPulsator::Disable() {
    // The stop has to come before the new routine starts: it would end that one too, and a pulse
    // left running would keep overwriting the settling scales.
    StopAllRoutines();
    Capture();
    StartRoutine(Scaling(_defaultModelScale, _finalSpriteScale, _disappearDuration, _disappearCurve));
}

void PostPulsator::HideRing() {
    SceneObject* model = _pulsatingModel.Get();
    TL_CHECK(model, "_pulsatingModel is not set");
    model->SetActive(false);
}

void PostPulsator::BreakPulsating() {
    StopAllRoutines();
}

Routine PostPulsator::Pulsating(float delay) {
    co_await RealSeconds{delay};
    for (;;)
        co_await Scaling(_finalModelScale, _defaultSpriteScale, _pulsatingDuration, _pulsatingCurve);
}

// The curve stays a reference across frames; both callers pass a member of this component.
Routine PostPulsator::Scaling(glm::vec3 finalModelScale, glm::vec3 finalSpriteScale, float duration,
                              const EasingCurve& curve) {
    SceneObject* model = _pulsatingModel.Get();
    SceneObject* sprite = _pulsatingSprite.Get();
    const glm::vec3 startModel = model ? model->GetTransform().LocalScale() : glm::vec3(1.0f);
    const glm::vec3 startSprite = sprite ? sprite->GetTransform().LocalScale() : glm::vec3(1.0f);
    auto apply = [&](float k) {
        // The references are resolved again on each call, because either object may be gone after
        // a frame's wait; the other one then still animates.
        if ((model = _pulsatingModel.Get()))
            model->GetTransform().SetLocalScale(startModel + k * (finalModelScale - startModel));
        if ((sprite = _pulsatingSprite.Get()))
            sprite->GetTransform().SetLocalScale(startSprite + k * (finalSpriteScale - startSprite));
    };
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().RealDelta();
        apply(curve.Evaluate(duration > 0.0f ? elapsed / duration : 1.0f));
        // The wait comes before the end test, so even a zero duration takes one frame. Without it
        // the endless loop in Pulsating would never yield.
        co_await NextFrame{};
        if (duration <= 0.0f || elapsed / duration >= 1.0f) break;
    }
    // The curve's end value, not the target: a pulse curve returns to 0 and so to the start look.
    apply(curve.Evaluate(1.0f));
}

} // namespace tl
