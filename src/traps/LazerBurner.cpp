/*
 * Passes each collider entering the trigger to the LazerTargetHandler on the referenced object; an
 * unset reference trips the check, while an object without a handler ignores the entry.
 */
#include "traps/LazerBurner.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Check.h"
#include "platform/scene/SceneObject.h"
#include "traps/LazerTargetHandler.h"

namespace tl {

void LazerBurner::Reflect(TypeBuilder<LazerBurner>& t) {
    t.Field("_controller", &LazerBurner::_controller).Required();
}

void LazerBurner::OnTriggerEnter(Collider& other) {
    SceneObject* holder = _controller.Get();
    TL_CHECK(holder, "_controller is not set");
    if (auto* controller = holder->Get<LazerTargetHandler>()) controller->AttackTarget(other.Object());
}

} // namespace tl
