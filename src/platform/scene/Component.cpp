/*
 * Gives components their shortcuts to the scene, engine and routine scheduler, all reached through
 * the owning object.
 */
#include "platform/scene/Component.h"

#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace tl {

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}
Scene& Component::GetScene() const {
    return _object->GetScene();
}
Engine& Component::GetEngine() const {
    return _object->GetScene().GetEngine();
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again returns early, so the scene is refreshed only on a real change.
    if (_enabled == enabled) return;
    _enabled = enabled;
    // Before an object is attached only the flag is stored.
    if (_object) GetScene().Refresh(*this);
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _object && _object->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine) {
    // Like the engine it stands for: a component on an inactive object cannot start routines.
    if (!_object || !_object->ActiveInHierarchy()) return {};
    // Passing this records the owner, which StopAllRoutines later uses to find the routines.
    return GetScene().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
    if (_object) GetScene().Routines().Stop(id);
}

void Component::StopAllRoutines() {
    if (_object) GetScene().Routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineId id) const {
    return _object && GetScene().Routines().IsRunning(id);
}

} // namespace tl
