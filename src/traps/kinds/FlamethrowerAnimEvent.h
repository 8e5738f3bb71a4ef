#pragma once
// Relay on the animated flamethrower: the burst clip's end event restarts the trap's cycle.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class FlamethrowerTrap;

class FlamethrowerAnimEvent : public Component {
public:
    void OnAttackFinished();
    // The clip also marks the flame's start; the trap lights the flame itself with the trigger.
    void OnEffectStart() {}

    static void Reflect(TypeBuilder<FlamethrowerAnimEvent>& t);

protected:
    void OnStart() override;

private:
    FlamethrowerTrap* FindTrap();
    Ref<FlamethrowerTrap> _trap;
};

} // namespace tl
