#pragma once
// Which pairs of the 32 layers interact: a symmetric 32 x 32 table of bits. Pairs that do not
// interact never touch, never fire triggers and never report contacts (queries use their own
// layer masks and ignore the table).

#include <array>
#include <cstdint>

namespace tl {

class CollisionMatrix {
public:
    static constexpr int LAYER_COUNT = 32;

    // Every pair interacts.
    CollisionMatrix() { _masks.fill(0xFFFFFFFFu); }

    bool Collides(int a, int b) const { return (_masks[a & 31] >> (b & 31)) & 1u; }
    void SetCollides(int a, int b, bool collides);
    // The layers that interact with `layer`, as a bit mask.
    uint32_t Mask(int layer) const { return _masks[layer & 31]; }

    bool operator==(const CollisionMatrix&) const = default;

private:
    std::array<uint32_t, LAYER_COUNT> _masks;
};

} // namespace tl
