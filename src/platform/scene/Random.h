#pragma once
// The one seedable random source of gameplay (PCG32). The same seed gives the same sequence on
// every machine: only integer arithmetic, and floats made from the top 24 bits.

#include <cstdint>

namespace tl {

class Random {
public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }

    void Seed(uint64_t seed) {
        _state = 0;
        _inc = (seed << 1u) | 1u;
        Next();
        _state += seed;
        Next();
    }

    uint32_t Next() {
        const uint64_t old = _state;
        _state = old * 6364136223846793005ULL + _inc;
        const uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
    // In [0, 1].
    float Value() { return static_cast<float>(Next() >> 8) / static_cast<float>((1u << 24) - 1); }
    // In [min, max] for floats.
    float Range(float min, float max) { return min + (max - min) * Value(); }
    // In [min, max) for integers; min when the range is empty. The span is worked out in 64 bits,
    // so a range wider than an int can hold (INT_MIN to INT_MAX) neither overflows nor leaves it.
    int Range(int min, int maxExclusive) {
        if (maxExclusive <= min) return min;
        const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
        return static_cast<int>(static_cast<int64_t>(min) + Next() % span);
    }

private:
    uint64_t _state = 0;
    uint64_t _inc = 1;
};

} // namespace tl
