/*
 * Keeps one program-wide table of 32 layer names, built on first use with slot 0 filled; FromName
 * searches it from slot 0 up, so the lowest match wins.
 */
#include "platform/scene/LayerMask.h"

#include <array>

namespace tl::Layers {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        return n;
    }();
    return names;
}
} // namespace

void SetName(int layer, std::string name) {
    // Wraps like LayerMask: layer 33 lands in slot 1.
    Names()[layer & 31] = std::move(name);
}
const std::string& Name(int layer) {
    return Names()[layer & 31];
}
int FromName(std::string_view name) {
    const auto& n = Names();
    for (int i = 0; i < 32; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

} // namespace tl::Layers
