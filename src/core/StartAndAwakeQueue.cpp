/*
 * Collects the scene's CustomBehaviour components once, in OnCreate, and runs their hooks in
 * passes; ones added later are not called.
 */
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

void DontDestroy::OnCreate() { Object().SetKeepAlive(true); }

} // namespace tl
