#pragma once
// The light of a frame: one directional light, a flat ambient term and the sky gradient drawn
// behind everything. Plain data the scene fills and the backend reads.

#include "platform/math/Color.h"

#include <glm/vec3.hpp>

namespace tl {

struct SceneLighting {
    glm::vec3 lightDirection{0.3f, -1.0f, 0.5f}; // the way the light travels (need not be unit)
    Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
    float lightIntensity = 1.0f;
    Color ambient{0.42f, 0.45f, 0.52f, 1.0f};

    // Sky: blended by the height of the view direction, bottom -> horizon -> top.
    Color skyTop{0.36f, 0.62f, 0.95f, 1.0f};
    Color skyHorizon{0.80f, 0.90f, 1.00f, 1.0f};
    Color skyBottom{0.55f, 0.60f, 0.68f, 1.0f};
};

} // namespace tl
