/*
 * Sets the application's frame cap once at start, then turns the length of a single frame into a
 * whole number of frames per second each time the refresh interval has passed.
 */
#include "ui/FPS_Counter.h"

#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "ui/TargetFrameRate.h"

#include <string>

namespace tl {

void FPS_Counter::Reflect(TypeBuilder<FPS_Counter>& t) {
    t.Field("_frameRateText", &FPS_Counter::_frameRateText)
        .Field("_refreshRate", &FPS_Counter::_refreshRate)
        .Greater(0)
        .Field("_useFrameLimit", &FPS_Counter::_useFrameLimit)
        .Field("_frameLimit", &FPS_Counter::_frameLimit)
        .Min(0);
}

void FPS_Counter::ApplyFrameLimit() const {
    TargetFrameRate::Set(_useFrameLimit ? _frameLimit : TargetFrameRate::PLATFORM_DEFAULT);
}

void FPS_Counter::OnStart() {
    // Comes before the label test so that the cap holds even when the counter switches itself off.
    ApplyFrameLimit();
    const Text* label = _frameRateText.Get();
    if (!label || !label->Object().ActiveInHierarchy()) SetEnabled(false);
}

void FPS_Counter::OnFrame() {
    const Clock& clock = GetEngine().Time();
    if (_timer >= clock.RealTime()) return;
    const float delta = clock.RealDelta();
    // Leaving before _timer is moved on lets the next frame try again.
    if (delta <= 0.0f) return; // no frame time measured yet
    // The fraction is cut off: a frame of 0.03 seconds shows 33.
    if (Text* label = _frameRateText.Get()) label->SetText(std::to_string(static_cast<int>(1.0f / delta)));
    _timer = clock.RealTime() + _refreshRate;
}

} // namespace tl
