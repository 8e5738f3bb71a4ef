#include "platform/time/Clock.h"

#include <algorithm>

namespace tl {

void Clock::Advance(float realDelta) {
    if (_started) ++_frame;
    _started = true;
    _realDelta = std::clamp(realDelta, 0.0f, MAX_REAL_DELTA);
    _delta = _realDelta * _timeScale;
    _realTime += _realDelta;
    _gameTime += _delta;
    _fixedAccumulator += _delta;
    _fixedStepsThisFrame = 0;
}

bool Clock::NextFixedStep() {
    // A small tolerance keeps 1/60 s frames from drifting into an extra or a missing step.
    const double due = static_cast<double>(_fixedDelta) * (1.0 - 1e-6);
    if (_fixedDelta <= 0.0f || _fixedAccumulator < due) return false;
    if (_fixedStepsThisFrame >= MAX_FIXED_STEPS_PER_FRAME) {
        _fixedAccumulator = 0.0; // drop what the frame cannot catch up on
        return false;
    }
    _fixedAccumulator = std::max(0.0, _fixedAccumulator - _fixedDelta);
    ++_fixedStepsThisFrame;
    return true;
}

} // namespace tl
