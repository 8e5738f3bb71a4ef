#pragma once
// What every animation relay of a trap model shares: the trap of kind T on its object or an
// ancestor, found when the relay starts (or at its first event, if that comes first).

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

template <class T> class TrapRelay : public Component {
protected:
    void OnStart() override { FindTrap(); }

    T* FindTrap() {
        if (!_trap) _trap = Object().template FindInParents<T>();
        return _trap.Get();
    }

private:
    Ref<T> _trap;
};

} // namespace tl
