#pragma once
// The lifetime counters: levels finished, interstitial and rewarded ads seen.

#include "platform/math/Saturating.h"

namespace tl {

class AnonStatisticsData {
public:
    AnonStatisticsData() = default;
    AnonStatisticsData(int levelCount, int interCount, int rewardCount)
        : m_levelCount(levelCount), m_interCount(interCount), m_rewardCount(rewardCount) {}

    int LevelCount() const { return m_levelCount; }
    int InterCount() const { return m_interCount; }
    int RewardCount() const { return m_rewardCount; }
    // Each adds one (a counter read at the int's limit stays there) and returns the new value;
    // the caller writes the file.
    int CountNewLevel() { return m_levelCount = SaturatingAdd(m_levelCount, 1); }
    int CountNewInter() { return m_interCount = SaturatingAdd(m_interCount, 1); }
    int CountNewReward() { return m_rewardCount = SaturatingAdd(m_rewardCount, 1); }

private:
    friend class ExternalData;
    int m_levelCount = 0;
    int m_interCount = 0;
    int m_rewardCount = 0;
};

} // namespace tl
