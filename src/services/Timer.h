#pragma once
// A named time counter in whole seconds of wall-clock time: it plays from a begin mark, adds up
// what it played when paused or finished, and starts from zero after a finish.

#include <string>

namespace tl {

class Timer {
public:
    Timer(bool startNewTimerInInit, std::string timerName);

    void ResetTimer();
    void PlayTimer();
    void PauseTimer();
    int FinishTimerGetTime();

    bool IsTimerCounting() const { return m_isCounting; }
    const std::string& TimerName() const { return m_timerName; }
    int CurrentDuration() const { return m_currentDuration; }

private:
    bool m_isCounting = false;
    std::string m_timerName;
    int m_beginTime = 0;
    int m_currentDuration = 0;
};

} // namespace tl
