/*
 * Collects frame-rate readings between start and stop and reduces them to whole numbers.
 */
#include "services/FPS_MeasureTool.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tl {

void FPS_MeasureTool::StartMeasurement() {
    m_isMeasuring = true;
    m_readings.clear();
}

void FPS_MeasureTool::AddReading(int fps) {
    if (m_isMeasuring) m_readings.push_back(fps);
}

std::optional<FPS_MeasureTool::Result> FPS_MeasureTool::StopMeasurement() {
    m_isMeasuring = false;
    std::vector<int> sorted = m_readings;
    m_readings.clear();
    if (sorted.empty()) return std::nullopt;
    std::sort(sorted.begin(), sorted.end());
    Result r;
    // Summed in 64 bits so that many readings cannot overflow an int; the division truncates.
    r.average = int(std::accumulate(sorted.begin(), sorted.end(), 0LL) / (long long)sorted.size());
    r.percentile1 = int(Percentile(sorted, double(0.01f)));
    r.percentile5 = int(Percentile(sorted, double(0.05f)));
    return r;
}

// Needs ascending input. Interpolates at the 1-based rank (n - 1) * p + 1: for 10, 20, 30, 40, 50
// and p = 0.05 the rank is 1.2, giving 10 + 0.2 * 10 = 12.
double FPS_MeasureTool::Percentile(const std::vector<int>& s, double p) {
    const size_t n = s.size();
    if (n == 0) return 0.0;
    const double r = double(n - 1) * p + 1.0;
    if (r <= 1.0) return s.front();
    if (r >= double(n)) return s.back();
    const size_t k = size_t(std::floor(r));
    const double d = r - double(k);
    return s[k - 1] + d * (s[k] - s[k - 1]);
}

} // namespace tl
