#pragma once
// The static `Instance` of a scene-wide manager: set when the manager is created and never
// cleared. It is a handle, so after its scene is gone it reads as none instead of dangling.

#include "platform/scene/EngineObject.h"

namespace tl {

template <class T> class SceneInstance {
public:
    static T* Instance() { return s_instance.Get(); }

protected:
    static void SetInstance(T* instance) { s_instance = instance; }

private:
    static inline Ref<T> s_instance;
};

} // namespace tl
