/*
 * Registers the collider and body types by name, and loads a physics settings file into the global
 * layer names, the scene's physics system and the current platform's stored settings.
 */
#include "platform/physics/RegisterPhysicsTypes.h"

#include "platform/outside/Platform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Engine.h"
#include "platform/scene/LayerMask.h"

namespace tl {

void RegisterPhysicsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<Collider>("Collider");
    r.Add<BoxCollider, Collider>("BoxCollider");
    r.Add<SphereCollider, Collider>("SphereCollider");
    r.Add<CapsuleCollider, Collider>("CapsuleCollider");
    r.Add<MeshCollider, Collider>("MeshCollider");
    r.Add<PhysicsBody>("PhysicsBody");
}

std::optional<LoadError> LoadPhysicsSettings(Engine& engine, std::string_view file) {
    LoadContext ctx(std::string(file), nullptr, &engine.Assets());
    const Json* json = engine.Assets().LoadJson(file, ctx);
    if (!json) return ctx.Error();
    PhysicsSettings settings;
    // Parsing fills a local, so a file that fails here or above leaves layer names, system and
    // stored settings as they were.
    if (auto error = PhysicsSettings::Parse(*json, settings))
        return LoadError{std::string(file), error->path, error->expected};
    for (int layer = 0; layer < CollisionMatrix::LAYER_COUNT; ++layer)
        Layers::SetName(layer, settings.layerNames[layer]);
    // A scene without a physics system is not an error; the settings are still stored below.
    if (PhysicsSystem* system = engine.GetScene().FindSystem<PhysicsSystem>())
        system->ApplySettings(settings);
    // The move must come last, because the loop and ApplySettings still read the local.
    PhysicsSettings::Of(Platform::Current()) = std::move(settings);
    return std::nullopt;
}

} // namespace tl
