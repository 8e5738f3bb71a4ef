#include "core/StartAndAwakeQueue.h"

#include "platform/scene/Scene.h"

namespace tl {

void StartAndAwakeQueue::OnCreate() {
    std::vector<CustomBehaviour*> found;
    GetScene().FindAll<CustomBehaviour>(found, true);
    _initializers.assign(found.begin(), found.end());
    for (auto& b : _initializers)
        if (auto* p = b.Get()) p->EarlyAwake();
    // Handles are read afresh, as an earlier hook may have destroyed a component.
    for (auto& b : _initializers)
        if (auto* p = b.Get()) p->LateAwake();
}

void StartAndAwakeQueue::OnStart() {
    for (auto& b : _initializers)
        if (auto* p = b.Get()) p->EarlyStart();
    for (auto& b : _initializers)
        if (auto* p = b.Get()) p->LateStart();
}

void DontDestroy::OnCreate() {
    // The start scene loaded again (the way home) brings its managers a second time: the ones
    // kept alive stay, and the copy goes before its other components are created.
    for (const SceneObject* root : GetScene().Roots())
        if (root != &Object() && root->KeepAlive() && root->Name() == Object().Name()) {
            Object().SetActive(false);
            GetScene().Destroy(Object());
            return;
        }
    Object().SetKeepAlive(true);
}

} // namespace tl
