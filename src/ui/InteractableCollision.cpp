/*
 * Forwards each physics callback to its own list; the keys registered in Reflect are the names
 * under which the lists are filled.
 */
#include "ui/InteractableCollision.h"

namespace tl {

void InteractableCollision::Reflect(TypeBuilder<InteractableCollision>& t) {
    t.Field("_triggerEnter", &InteractableCollision::_triggerEnter)
        .Field("_triggerExit", &InteractableCollision::_triggerExit)
        .Field("_collisionEnter", &InteractableCollision::_collisionEnter)
        .Field("_collisionExit", &InteractableCollision::_collisionExit);
}

void InteractableCollision::OnTriggerEnter(Collider&) {
    _triggerEnter.Invoke();
}
void InteractableCollision::OnTriggerExit(Collider&) {
    _triggerExit.Invoke();
}
// Contacts feed the lists named collision and stay apart from the trigger lists, so a listener
// must be bound to the right pair.
void InteractableCollision::OnContactEnter(Collider&) {
    _collisionEnter.Invoke();
}
void InteractableCollision::OnContactExit(Collider&) {
    _collisionExit.Invoke();
}

} // namespace tl
