#pragma once
// Relay on the animated lazer gun: the shot clip's events start and stop the beam and recharge.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class LazerGunTrap;

class LazerGunAnimEvent : public Component {
public:
    void OnEffectStart();
    void OnEffectFinished();
    void OnAttackFinished();

    static void Reflect(TypeBuilder<LazerGunAnimEvent>& t);

protected:
    void OnStart() override;

private:
    LazerGunTrap* FindTrap();
    Ref<LazerGunTrap> _trap;
};

} // namespace tl
