#pragma once
// The player's tap attack: during a wave, a tap on the ground pushes up to 10 stickmen near the
// tapped point away and up, which kills them. A tap that lands on a UI widget does not count.

#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TypeRegistry.h"

#include <array>

namespace tl {

class Camera;
class Collider;

class TapKiller : public Component {
public:
    static constexpr int MAX_HITS = 10;
    // Pushes around the ground point under a screen position; false if the ray hit no ground.
    bool HitEnemies(glm::vec2 screenPosition);

    static void Reflect(TypeBuilder<TapKiller>& t);

protected:
    void OnFrame() override;

private:
    LayerMask _raycastLayer;
    LayerMask _enemiesLayer;
    float _pushRadius = 1.0f;
    float _pushForce = 10.0f;
    float _upperMod = 1.0f;
    std::array<Collider*, MAX_HITS> _hittedEnemies{};
};

// The radial push around a point, for the traps that explode.
class EnemyExploder {
public:
    static constexpr int MAX_HITS = 50;
    static void Explode(Scene& scene, LayerMask layer, const glm::vec3& epicenter, float radius,
                        float pushPower, float upMod);
};

} // namespace tl
