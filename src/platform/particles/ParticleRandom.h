#pragma once
// The small seedable random source particle simulations draw from (PCG32: 64-bit state, 32-bit
// output). Two simulations fed sources with the same seed produce the same particles, bit for bit.

#include <cstdint>

namespace tl {

class ParticleRandom {
public:
    explicit ParticleRandom(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }

    void Seed(uint64_t seed) {
        _state = 0;
        Next();
        _state += seed;
        Next();
    }

    uint32_t Next() {
        const uint64_t old = _state;
        _state = old * 6364136223846793005ULL + INCREMENT;
        const uint32_t shifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const uint32_t rot = static_cast<uint32_t>(old >> 59u);
        return (shifted >> rot) | (shifted << ((32u - rot) & 31u));
    }

    // Uniform in [0, 1).
    float Value() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    // Uniform in [min, max); min when they are equal.
    float Range(float min, float max) { return min + (max - min) * Value(); }

private:
    static constexpr uint64_t INCREMENT = 1442695040888963407ULL;
    uint64_t _state = 0;
};

} // namespace tl
