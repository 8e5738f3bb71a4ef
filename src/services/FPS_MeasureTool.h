#pragma once
// Samples the frame rate once per interval while a measurement runs; the result is the average
// and the 1st and 5th percentiles of the samples.

#include <optional>
#include <vector>

namespace tl {

class FPS_MeasureTool {
public:
    struct Result {
        int average = 0;
        int percentile1 = 0;
        int percentile5 = 0;
    };

    bool IsMeasuring() const { return m_isMeasuring; }
    float MeasurementIntervals() const { return m_measurementIntervals; }
    void StartMeasurement();
    // Nothing when no sample was taken.
    std::optional<Result> StopMeasurement();
    // One sample (1 / the last frame's real-time delta, truncated).
    void AddReading(int fps);
    const std::vector<int>& Readings() const { return m_readings; }

    static double Percentile(const std::vector<int>& sorted, double p);

private:
    std::vector<int> m_readings;
    bool m_isMeasuring = false;
    float m_measurementIntervals = 1.0f;
};

} // namespace tl
