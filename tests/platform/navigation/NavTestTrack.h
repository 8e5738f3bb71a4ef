#pragma once
// The test track: a 20 x 60 m floor (x in [-10, 10], z in [0, 60]) with a wall across it that
// leaves a 6 m gap on the +X side, a post, and a turned block.

#include "platform/navigation/NavMeshSource.h"

#include <glm/gtc/quaternion.hpp>

namespace tl::navtest {

inline const NavObstacleBox WALL{{-3.0f, 1.0f, 30.0f}, {7.0f, 1.0f, 0.5f}};
inline const NavObstacleBox POST{{-4.0f, 1.5f, 15.0f}, {0.5f, 1.5f, 0.5f}};
inline const NavObstacleBox BLOCK{
    {4.0f, 0.75f, 45.0f}, {1.5f, 0.75f, 1.0f}, glm::angleAxis(glm::radians(35.0f), glm::vec3(0, 1, 0))};

inline NavMeshSource TrackSource(float floorY = 0.0f, bool withObstacles = true) {
    NavMeshSource source;
    source.AddBox({0.0f, floorY - 0.25f, 30.0f}, {10.0f, 0.25f, 30.0f});
    if (withObstacles) {
        auto lifted = [floorY](NavObstacleBox box) {
            box.center.y += floorY;
            return box;
        };
        source.AddObstacle(lifted(WALL));
        source.AddObstacle(lifted(POST));
        source.AddObstacle(lifted(BLOCK));
    }
    return source;
}

// Horizontal distance from `p` to the box's footprint (0 inside).
inline float FootprintDistance(const NavObstacleBox& box, const glm::vec3& p) {
    const glm::vec3 local = glm::inverse(box.rotation) * (p - box.center);
    const glm::vec2 d =
        glm::max(glm::abs(glm::vec2(local.x, local.z)) - glm::vec2(box.halfExtents.x, box.halfExtents.z),
                 glm::vec2(0.0f));
    return glm::length(d);
}

} // namespace tl::navtest
