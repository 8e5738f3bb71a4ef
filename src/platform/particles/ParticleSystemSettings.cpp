/*
 * Finds the two gradient keys around a time and blends them.
 */
#include "platform/particles/ParticleSystemSettings.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace tl {

Color ColorGradient::Evaluate(float t) const {
    if (keys.empty()) return COLOR_WHITE;
    if (t <= keys.front().time) return keys.front().color;
    if (t >= keys.back().time) return keys.back().color;
    // The end checks leave a key on both sides of t; keys at 0.2 and 0.6 with t = 0.3 blend by
    // 0.25.
    const auto next =
        std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.color;
    return glm::mix(a.color, b.color, (t - a.time) / span);
}

} // namespace tl
