#pragma once
// Start-up of the physics layer: registering its components for data files, and reading the
// project's physics settings.

#include "platform/scene/LoadContext.h"

#include <optional>
#include <string_view>

namespace tl {

class Engine;

// BoxCollider, SphereCollider, CapsuleCollider, MeshCollider (all under the base "Collider") and
// PhysicsBody.
void RegisterPhysicsTypes();

// Reads the settings file (a name under the assets folder) and makes it current: the layer names
// for data files, and the gravity and collision matrix of the scene's physics. Call it before
// loading the first scene, so layer names in scene files resolve.
std::optional<LoadError> LoadPhysicsSettings(Engine& engine, std::string_view file = "data/physics.json");

} // namespace tl
