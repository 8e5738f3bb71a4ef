#pragma once
// Sits beside a trap's trigger collider and applies one effect to every enemy that enters it;
// anything else that enters is ignored. The trap found above it is the origin of push directions.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/vec3.hpp>

#include <string>

namespace tl {

class Enemy;
class Trap;

class HitHandler : public Component {
public:
    void OnTriggerEnter(Collider& other) override;

    Trap* OwnerTrap() const;

    static void Reflect(TypeBuilder<HitHandler>& t) {}

protected:
    void OnStart() override;
    virtual void Hit(Enemy& enemy) = 0;
    // The kind named by the kills of this handler: its trap's, unless a handler knows better.
    virtual const std::string* Attacker() const;

    // Horizontal unit direction from the trap to the enemy (zero straight above the trap).
    glm::vec3 DirectionTo(const Enemy& enemy) const;

    Ref<Trap> _trap;
};

} // namespace tl
