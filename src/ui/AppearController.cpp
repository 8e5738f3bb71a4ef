/*
 * Moves a widget's look along a curve from wherever it stands to its appeared or disappeared end.
 * Enable and Disable each stop the opposite coroutine and start their own; both coroutines run
 * Animate, which waits, has the derived kind capture its start look, then steps that look frame by
 * frame. Callbacks fire only at the end of Animate, so an animation stopped midway tells listeners
 * nothing.
 */
#include "ui/AppearController.h"

#include "platform/scene/Engine.h"

namespace tl {

void AppearController::Reflect(TypeBuilder<AppearController>& t) {
    t.Field("_onEnabled", &AppearController::_onEnabled)
        .Field("_onDisabled", &AppearController::_onDisabled)
        .Field("TimescaleType", &AppearController::TimescaleType)
        .Field("_appearingCurve", &AppearController::_appearingCurve)
        .Field("_appearingDuration", &AppearController::_appearingDuration)
        .Min(0)
        .Field("_disappearingCurve", &AppearController::_disappearingCurve)
        .Field("_disappearingDuration", &AppearController::_disappearingDuration)
        .Min(0)
        .Field("_disableWhenDisappear", &AppearController::_disableWhenDisappear)
        .Method("Enable", &AppearController::Enable)
        .Method("Disable", &AppearController::Disable)
        .Method("SetManualAppearStep", &AppearController::SetManualAppearStep);
}

// Skipped when Enable, Disable or SetManualAppearStep came first, since a second Initialize could
// capture an already changed look as the default.
void AppearController::OnCreate() {
    if (!_initialized) Initialize();
}

void AppearController::Initialize() {
    _appearing = std::make_unique<CustomCoroutine<float>>(*this, [this](float d) { return Appearing(d); });
    _disappearing = std::make_unique<CustomCoroutine<float, bool>>(
        *this, [this](float d, bool off) { return Disappearing(d, off); });
    _initialized = true;
}

bool AppearController::IsAnimating() const {
    return (_appearing && _appearing->IsProcessing()) || (_disappearing && _disappearing->IsProcessing());
}

void AppearController::Enable(float delay) {
    if (!_initialized) Initialize();
    if (!Object().ActiveSelf()) {
        // A hidden widget always animates in from its disappeared look.
        SetDisappearedState();
        Object().SetActive(true);
    }
    _disappearing->Stop();
    _appearing->Start(delay);
}

void AppearController::Disable(float delay) {
    if (!_initialized) Initialize();
    if (!Object().ActiveInHierarchy()) return;
    _appearing->Stop();
    _disappearing->Start(delay, _disableWhenDisappear);
}

// Takes over from a running animation without invoking callbacks. A step of 1.3 is held to 1, and
// a step of 0 leaves the object active.
void AppearController::SetManualAppearStep(float step) {
    if (!_initialized) Initialize();
    if (!Object().ActiveSelf()) Object().SetActive(true);
    _appearing->Stop();
    _disappearing->Stop();
    SetLookAt(step < 0.0f ? 0.0f : (step > 1.0f ? 1.0f : step));
}

float AppearController::DeltaTime() const {
    const Clock& clock = GetEngine().Time();
    return TimescaleType == Timescale::Unscaled ? clock.RealDelta() : clock.Delta();
}

Routine AppearController::Waiting(float time) {
    if (TimescaleType == Timescale::Unscaled)
        co_await RealSeconds{time};
    else
        co_await GameSeconds{time};
}

Routine AppearController::Appearing(float delay) {
    return Animate(true, delay, false);
}

Routine AppearController::Disappearing(float delay, bool disableWhenFinish) {
    return Animate(false, delay, disableWhenFinish);
}

Routine AppearController::Animate(bool appear, float delay, bool disableWhenFinish) {
    co_await Waiting(delay);
    // Captured after the delay, so a look changed during the wait is the one the animation starts
    // from.
    CaptureStartLook();
    if (EndsSilently(appear)) co_return;
    const EasingCurve& curve = appear ? _appearingCurve : _disappearingCurve;
    // A fade between 0 and 1 that appears from 0.75 has 0.25 left, so 0.5 seconds become 0.125.
    const float duration = (appear ? _appearingDuration : _disappearingDuration) * RemainingAmount(appear);
    float elapsed = 0.0f;
    float progress = 0.0f;
    // The body runs at least once, so a zero duration still takes one step. With 0.5 seconds and
    // frames of 0.2, progress goes 0.4, 0.8, 1.2 and the loop ends.
    do {
        elapsed += DeltaTime();
        progress = duration > 0.0f ? elapsed / duration : 1.0f;
        // A widget authored without a curve moves linearly rather than not at all.
        StepLook(appear, curve.Empty() ? progress : curve.Evaluate(progress));
        co_await NextFrame{};
    } while (progress < 1.0f);
    // Lands exactly on the target, as the last progress can pass 1 and a curve need not end at 1.
    SetTargetLook(appear);
    if (appear) {
        _onEnabled.Invoke();
    } else {
        _onDisabled.Invoke();
        // Comes after the callbacks, so they are invoked before this switches the object off.
        if (disableWhenFinish) Object().SetActive(false);
    }
}

} // namespace tl
