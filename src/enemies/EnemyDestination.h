#pragma once
// The finish area: a strip across the end of the track (along world x, whatever its rotation).
// Each stickman runs to a random point of it; one that enters its trigger is thrown forward into
// the shredder. Below `_fallOutHeight` a body has left the world.

#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

namespace tl {

class BoxCollider;

class EnemyDestination : public Component, public SceneInstance<EnemyDestination> {
public:
    using SceneInstance::Instance;

    glm::vec3 GetRandomDestination() const;
    glm::vec3 LeftBound() const { return _leftBound; }
    glm::vec3 RightBound() const { return _rightBound; }
    // The height below which thrown bodies count as gone, for the level's destination.
    static float FallOutHeight();

    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<EnemyDestination>& t);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnStart() override;

private:
    Ref<BoxCollider> _collider;
    float _destinationRange = 5.0f;
    float _fallOutHeight = -15.0f;
    glm::vec3 _leftBound{0.0f};
    glm::vec3 _rightBound{0.0f};
};

} // namespace tl
