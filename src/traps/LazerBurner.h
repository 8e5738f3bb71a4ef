#pragma once
// Relays every object entering its trigger to a laser controller (a component implementing
// LazerTargetHandler on the referenced object), which decides whether to burn it.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class SceneObject;

class LazerBurner : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    static void Reflect(TypeBuilder<LazerBurner>& t);

private:
    Ref<SceneObject> _controller; // the object carrying the LazerTargetHandler
};

} // namespace tl
