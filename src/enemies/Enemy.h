#pragma once
// The stickman: spawned from a pool, runs to the finish area on its navigation agent, and can be
// thrown (Jump), pushed to death (Push), burned (Burn) or cut in two (Slice). Every life reports to
// the wave progress at most one kill (or an escape), then goes back to the pool by switching off,
// which resets it for the next life.

#include "enemies/EnemyDestination.h"
#include "platform/math/EasingCurve.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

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
    // The head's node, holding the pose of this frame.
    SceneObject* HeadPoint() const;

    bool IsDead() const { return _isDead; }
    bool IsBurning() const { return _isBurning; }
    // Alive and under physics: thrown at the finish, on its way into the shredder, or (if it
    // bounced off) lying where it fell until something kills it.
    bool IsThrownAlive() const;
    bool CountedAsKilled() const { return _countedAsKilled; }
    PartsRenderer* CurrentRenderer() const;

    // Names the attacker of the verbs called while it lives (a trap kind's catalogue name); a verb
    // called outside any scope is the player's tap. The first lethal verb's attacker is the one
    // the kill event names. The attacker named is the run's own (kept by its platform).
    class AttackerScope {
    public:
        explicit AttackerScope(const std::string* attacker) : _held(HeldAttacker()), _previous(_held) {
            _held = attacker;
        }
        ~AttackerScope() { _held = _previous; }
        AttackerScope(const AttackerScope&) = delete;
        AttackerScope& operator=(const AttackerScope&) = delete;

    private:
        const std::string*& _held;
        const std::string* _previous;
    };
    const std::string& KilledBy() const { return _killedBy; }

    static void Reflect(TypeBuilder<Enemy>& t);

protected:
    void OnFrame() override;
    void OnSwitchOff() override;

private:
    void ApplyPose() const;
    void Throw(const glm::vec3& force);
    void ReportKill();
    void SelectRenderer(PartsRenderer* renderer);
    void SetGreyscaledMaterials(PartsRenderer* renderer);
    void SetRendererColor(Color color, const std::string& shader);
    void ShowSplash(bool realTime);
    Routine DyingWithDelay();
    Routine Burning(bool unscaledTime);
    Routine Disappearing(float duration, const EasingCurve& curve,
                         bool unscaledTime); // curve: a field of this stickman

    Ref<Animator> _animator;
    Ref<Collider> _collider;
    Ref<PhysicsBody> _rigidbody;
    Ref<NavAgent> _navMesh;
    int _defaultEnemyLayerIndex = 6;
    int _deadEnemyLayerIndex = 12;
    Ref<PartsRenderer> _upperBody;
    Ref<PartsRenderer> _fullBody;
    std::string _greyscaleID;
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
    std::string _killedBy; // and by whom: a trap kind's name, or "tap"

    // The attacker named by the innermost live scope of this run, or nullptr.
    static const std::string*& HeldAttacker();

    // The material set keys of a body part (made once: dying allocates nothing after that).
    struct MaterialKey {
        const PartsRenderer* renderer = nullptr;
        Color color{0.0f};
        std::string key;
    };
    static MaterialKey& KeySlot(std::array<MaterialKey, 2>& slots, const PartsRenderer* renderer,
                                Color color);
    std::array<MaterialKey, 2> _greyKeys;
    std::array<MaterialKey, 2> _colorKeys;
    void RecordAttacker();
};

} // namespace tl
