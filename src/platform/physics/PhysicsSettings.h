#pragma once
// The project-wide physics settings read from assets/data/physics.json: gravity, the names of
// the layers and the collision matrix. The file lists only the pairs that do not interact:
//
//   {"gravity": [0, -9.81, 0],
//    "layers": {"0": "Default", "6": "Enemy", "12": "DeadEnemy"},
//    "ignore": [["DeadEnemy", "Trap"], [12, 9]]}
//
// Pairs may name layers by number or by a name given under "layers"; keys starting with "#"
// are comments. The platform keeps the copy a run has loaded; new physics worlds start from it.

#include "platform/physics/CollisionMatrix.h"

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tl {

class Platform;

struct PhysicsSettingsError {
    std::string path;     // JSON pointer of the bad value, e.g. /ignore/2/0
    std::string expected; // what should have been there
};

struct PhysicsSettings {
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    CollisionMatrix matrix;
    std::array<std::string, CollisionMatrix::LAYER_COUNT> layerNames; // "" for unnamed layers

    // -1 if no layer has that name.
    int LayerByName(std::string_view name) const;

    // Reads a settings document; on failure `out` is left as it was.
    static std::optional<PhysicsSettingsError> Parse(const nlohmann::ordered_json& json,
                                                     PhysicsSettings& out);

    // The settings new worlds of the platform's run start from (the defaults until something
    // sets them).
    static PhysicsSettings& Of(Platform& platform);
};

} // namespace tl
