#pragma once
// A pooled bubble: launched from a muzzle, it flies straight along its forward axis on the physics
// step and bursts when it touches an enemy (pushing every enemy around it away) or, touching
// nothing, after a few seconds. Bursting shows a pooled burst effect and switches the bubble off,
// which gives it back to its pool.

#include "platform/scene/LayerMask.h"
#include "traps/HitHandler.h"

#include <glm/vec3.hpp>

#include <string>

namespace tl {

class BubbleProjectile : public HitHandler {
public:
    // `attacker` names the kind whose kills these are (the launching trap's catalogue name).
    void Launch(const glm::vec3& launchPosition, const glm::vec3& direction, float moveSpeed,
                const std::string* attacker = nullptr);
    void Disable();

    float ScaledExplosionRadius() const;

    static void Reflect(TypeBuilder<BubbleProjectile>& t);

protected:
    void OnFixedStep() override;
    void Hit(Enemy& enemy) override;
    const std::string* Attacker() const override { return _attacker; }

private:
    void Initialize();
    void Explode(float radius);
    Routine Deactivating();

    LayerMask _enemyLayer;
    float _explosionRadius = 1.0f;
    float _hitForce = 10.0f;
    float _hitUpperMod = 0.8f;
    float _deactivateDuration = 3.0f;

    glm::vec3 _defaultScale{1.0f};
    float _speed = 0.0f;
    bool _initialized = false;
    bool _bursting = false;
    const std::string* _attacker = nullptr;
};

} // namespace tl
