#include "services/Timer.h"

#include "services/TimeUtils.h"

namespace tl {

Timer::Timer(bool startNewTimerInInit, std::string timerName) : m_timerName(std::move(timerName)) {
    if (startNewTimerInInit) ResetTimer();
}

void Timer::ResetTimer() {
    m_beginTime = 0;
    m_currentDuration = 0;
    m_isCounting = false;
}

void Timer::PlayTimer() {
    m_beginTime = TimeUtils::GetUnixTime();
    m_isCounting = true;
}

void Timer::PauseTimer() {
    if (m_beginTime != 0) m_currentDuration += TimeUtils::GetUnixTime() - m_beginTime;
    // The mark is spent: a second pause must not count the same stretch again.
    m_beginTime = 0;
    m_isCounting = false;
}

int Timer::FinishTimerGetTime() {
    if (m_beginTime != 0) m_currentDuration += TimeUtils::GetUnixTime() - m_beginTime;
    const int duration = m_currentDuration;
    ResetTimer();
    return duration;
}

} // namespace tl
