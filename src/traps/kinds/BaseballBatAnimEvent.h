#pragma once
// Relay on the animated bat model: the swing clip's end event recharges the bat trap above it.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class BaseballBatTrap;

class BaseballBatAnimEvent : public Component {
public:
    void OnAttackFinished();
    // The clip also marks the moment of the hit; the collider is already live for the swing.
    void OnAttack() {}

    static void Reflect(TypeBuilder<BaseballBatAnimEvent>& t);

protected:
    void OnStart() override;

private:
    BaseballBatTrap* FindTrap();
    Ref<BaseballBatTrap> _trap;
};

} // namespace tl
