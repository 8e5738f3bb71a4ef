#pragma once
// Ordered start-up hooks: `CustomBehaviour` components get EarlyAwake, LateAwake, EarlyStart and
// LateStart across the whole scene, each round finished for all before the next begins.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <vector>

namespace tl {

class CustomBehaviour : public Component {
public:
    virtual void EarlyAwake() {}
    virtual void LateAwake() {}
    virtual void EarlyStart() {}
    virtual void LateStart() {}
};

class StartAndAwakeQueue : public Component {
public:
    const std::vector<Ref<CustomBehaviour>>& Initializers() const { return _initializers; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    std::vector<Ref<CustomBehaviour>> _initializers;
};

// Keeps its object (with its children) alive across scene loads.
class DontDestroy : public Component {
protected:
    void OnCreate() override;
};

} // namespace tl
