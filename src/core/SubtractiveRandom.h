#pragma once
// A subtractive pseudo-random generator of Knuth's kind, seeded with a 32-bit integer. Its
// sequence is fixed exactly (level selection past the authored levels depends on it), so every
// step is written out with wrapping 32-bit arithmetic.

#include <array>
#include <cstdint>

namespace tl {

class SubtractiveRandom {
public:
    explicit SubtractiveRandom(int32_t seed);

    // A draw in [0, 2^31 - 2].
    int32_t NextDraw();
    // In [0, 1).
    double Sample() { return NextDraw() * (1.0 / 2147483647.0); }
    // In [minValue, maxValue); minValue > maxValue is the caller's error and returns minValue.
    int32_t Next(int32_t minValue, int32_t maxValue);

private:
    std::array<int32_t, 56> _seedArray{};
    int _inext = 0;
    int _inextp = 21;
};

} // namespace tl
