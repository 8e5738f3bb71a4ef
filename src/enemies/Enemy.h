#pragma once
// The stickman: spawned from a pool, runs to the finish area on its navigation agent, and can be
// thrown (Jump), pushed to death (Push), burned (Burn) or cut in two (Slice). Every life reports to
// the wave progress at most one kill (or an escape), then goes back to the pool by switching off,
// which resets it for the next life.

#include "enemies/EnemyDestination.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/render/Material.h"

#include <glm/vec3.hpp>

#include <array>
#include <string>
#include <vector>

namespace tl {

class Animator;
class Collider;
class NavAgent;
class ParticleEffect;
class PartsRenderer;
class PhysicsBody;
class MoveAndAnimSpeedRatio;
class SceneObject;

class Enemy : public Component {
public:
    static constexpr const char* MOVING_ANIM_NAME = "Moving";
    static constexpr const char* FALL_ANIM_NAME = "Fall";
    static constexpr const char* SPEED_ANIM_NAME = "Speed";

    void Spawn(const glm::vec3& spawnPosition, const glm::vec3& destionationPosition, int priority);
    void Jump(const glm::vec3& force);
    void Push(const glm::vec3& force);
    void Burn();
    void Slice(const glm::vec3& pushForce);
    void PostEnableDeath();
    void ReachFinish();
    void Disable();
    SceneObject* HeadPoint() const;

    bool IsDead() const { return _isDead; }
    bool IsBurning() const { return _isBurning; }
    bool CountedAsKilled() const { return _countedAsKilled; }
    PartsRenderer* CurrentRenderer() const;

    static void Reflect(TypeBuilder<Enemy>& t);

protected:
    void OnFrame() override;
    void OnSwitchOff() override;

private:
    void Throw(const glm::vec3& force);
    void ReportKill();
    void SelectRenderer(PartsRenderer* renderer);
    void SetGreyscaledMaterials(PartsRenderer* renderer);
    void SetRendererColor(Color color, const std::string& shader);
    void ShowSplash(bool realTime);
    Routine DyingWithDelay();
    Routine Burning(bool unscaledTime);
    Routine Disappearing(float duration, const EasingCurve& curve, bool unscaledTime); // curve: a field of this stickman

    Ref<Animator> _animator;
    Ref<Collider> _collider;
    Ref<PhysicsBody> _rigidbody;
    Ref<NavAgent> _navMesh;
    int _defaultEnemyLayerIndex = 6;
    int _deadEnemyLayerIndex = 12;
    Ref<PartsRenderer> _upperBody;
    Ref<PartsRenderer> _fullBody;
    std::string _greyscaleID;
    // The colour-cache keys of this stickman's greyed and burned body parts (full, upper), made once.
    std::array<std::string, 4> _materialKeys;
    float _whiteMult = 1.0f;
    float _disappearDelay = 2.0f;
    float _disappearDuration = 1.0f;
    EasingCurve _disappearCurve = EasingCurve::Linear();
    Ref<MoveAndAnimSpeedRatio> _speedRatio;
    float _minSpeedMult = 0.7f;
    float _maxSpeedMult = 1.4f;
    std::string _burnedShader;
    Color _burnedColor{0.12f, 0.1f, 0.09f, 1.0f};
    float _scatterDelay = 0.3f;
    float _scatterDuration = 0.3f;
    EasingCurve _scatterCurve = EasingCurve::Linear();
    Ref<SceneObject> _headPoint;
    Ref<SceneObject> _scatterEffectPoint;
    Ref<SceneObject> _splashEffectPoint;

    Ref<PartsRenderer> _currentRenderer;
    Ref<ParticleEffect> _ashEffect;
    std::vector<Material> _defaultFullBodyMaterials;
    float _authoredSpeed = -1.0f; // the agent's speed before the first spawn
    bool _initialized = false;
    bool _rendererSelected = false;
    bool _isBurning = false;
    bool _isDead = false;
    bool _countedAsKilled = false;
    std::string _killVerb; // how this life was ended, for the events record
};

} // namespace tl
