#pragma once
// The ring a ground tap leaves: a flat ring on the ground that widens and fades out on real time,
// then switches its object off so its pool takes it back.

#include "enemies/ObjectsPool.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

namespace tl {

class MeshRenderer;

class GroundRing : public Component {
public:
    // Shows the ring at `point` (a point on the ground) from its smallest size.
    void Show(const glm::vec3& point);

    static void Reflect(TypeBuilder<GroundRing>& t);

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float _duration = 0.45f;
    float _startScale = 0.3f;
    float _endScale = 1.6f;
    float _lift = 0.05f;         // above the ground, so the track does not hide it
    Ref<MeshRenderer> _renderer; // the ring's own renderer, found when it is created
    float _elapsed = 0.0f;
    float _alpha = 1.0f; // the authored colour's alpha
};

class GroundRingPool : public ObjectsPool<GroundRing> {};

} // namespace tl
