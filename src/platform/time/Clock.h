#pragma once
// The engine's clocks: real time, game time (real time times the global time scale) and the
// fixed-step accumulator that paces physics. Advanced once per frame by the frame loop.

#include <cstdint>

namespace tl {

class Clock {
public:
    static constexpr float MAX_REAL_DELTA = 0.1f;
    static constexpr int MAX_FIXED_STEPS_PER_FRAME = 32;

    // Starts a frame: clamps the real delta, scales it into game time and adds it to the
    // fixed-step accumulator.
    void Advance(float realDelta);
    // True while another fixed step is due this frame; consumes it.
    bool NextFixedStep();

    float Delta() const { return _delta; }
    float RealDelta() const { return _realDelta; }
    float FixedDelta() const { return _fixedDelta; }
    double GameTime() const { return _gameTime; }
    double RealTime() const { return _realTime; }
    uint64_t Frame() const { return _frame; }

    float TimeScale() const { return _timeScale; }
    void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    void SetFixedDelta(float step) { _fixedDelta = step; }

private:
    float _timeScale = 1.0f;
    float _delta = 0.0f;
    float _realDelta = 0.0f;
    float _fixedDelta = 1.0f / 60.0f;
    double _gameTime = 0.0;
    double _realTime = 0.0;
    double _fixedAccumulator = 0.0;
    int _fixedStepsThisFrame = 0;
    uint64_t _frame = 0;
    bool _started = false;
};

} // namespace tl
