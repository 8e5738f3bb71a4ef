/*
 * Fills a 55-entry table from the seed, then makes each draw by subtracting two table entries and
 * storing the result back over the first. Two indices walk the table in step, so the sequence
 * depends on the seed and on how many draws came before.
 */
#include "core/SubtractiveRandom.h"

#include <cstdlib>

namespace tl {

namespace {
constexpr int32_t MBIG = 2147483647;
constexpr int32_t MSEED = 161803398;

// Wrapping 32-bit arithmetic, as the generator is defined.
int32_t Sub(int32_t a, int32_t b) {
    // The detour through unsigned makes the wrap defined; signed overflow would be undefined
    // behaviour.
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
} // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // INT32_MIN has no positive counterpart in 32 bits. A seed and its negative give the same
    // sequence.
    const int32_t subtraction = seed == INT32_MIN ? INT32_MAX : std::abs(seed);
    int32_t mj = Sub(MSEED, subtraction);
    _seedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so the steps 21, 42, 8 and so on reach each slot from 1 to 54
        // once. Slot 0 stays unused.
        const int ii = (21 * i) % 55;
        _seedArray[ii] = mk;
        mk = Sub(mj, mk);
        if (mk < 0) mk = Add(mk, MBIG);
        mj = _seedArray[ii];
    }
    for (int k = 1; k < 5; ++k)
        for (int i = 1; i < 56; ++i) {
            _seedArray[i] = Sub(_seedArray[i], _seedArray[1 + (i + 30) % 55]);
            if (_seedArray[i] < 0) _seedArray[i] = Add(_seedArray[i], MBIG);
        }
    _inext = 0;
    _inextp = 21;
}

int32_t SubtractiveRandom::NextDraw() {
    if (++_inext >= 56) _inext = 1;
    if (++_inextp >= 56) _inextp = 1;
    int32_t r = Sub(_seedArray[_inext], _seedArray[_inextp]);
    // Keeps the largest draw at MBIG - 1, so that Sample stays below 1.
    if (r == MBIG) r--;
    if (r < 0) r = Add(r, MBIG);
    _seedArray[_inext] = r;
    return r;
}

int32_t SubtractiveRandom::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) return minValue;
    // Taken in 64 bits, since the span of two 32-bit bounds can exceed 32 bits. For 4 and 10 the
    // span is 6, and a sample of 0.5 gives 3 + 4 = 7.
    const int64_t range = static_cast<int64_t>(maxValue) - minValue;
    return static_cast<int32_t>(static_cast<int64_t>(Sample() * static_cast<double>(range)) + minValue);
}

} // namespace tl
