#pragma once
// A set of the 32 object layers, as a bit mask. Layer names come from the physics settings.

#include <cstdint>
#include <string>
#include <string_view>

namespace tl {

struct LayerMask {
    uint32_t bits = 0;

    static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
    static constexpr LayerMask Of(int layer) { return {1u << (layer & 31)}; }
    constexpr bool Contains(int layer) const { return (bits >> (layer & 31)) & 1u; }
    bool operator==(const LayerMask&) const = default;
};

// Layer names for data files ("Enemy" instead of 6). Unnamed layers read by number only.
namespace Layers {
void SetName(int layer, std::string name);
const std::string& Name(int layer);
int FromName(std::string_view name); // -1 if unknown
} // namespace Layers

} // namespace tl
