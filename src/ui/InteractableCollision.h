#pragma once
// Relays the physics events of its object's collider to bound lists: something entering or
// leaving its trigger, a contact beginning or ending. Which collider it was is not passed on.

#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class InteractableCollision : public Component {
public:
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnContactEnter(Collider& other) override;
    void OnContactExit(Collider& other) override;

    static void Reflect(TypeBuilder<InteractableCollision>& t);

private:
    CallbackList _triggerEnter;
    CallbackList _triggerExit;
    CallbackList _collisionEnter;
    CallbackList _collisionExit;
};

} // namespace tl
