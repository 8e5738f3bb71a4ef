#pragma once
// A figure whose head sweeps from side to side. During each attacking sweep its eyes glow, its
// attack animation plays with the laser effect, and the beams burn the enemies its lasers
// controller picked when the attack began; between sweeps it pauses. A speed upgrade shortens the
// pauses only. The fully upgraded form shows other models and sweeps there and back between
// pauses.

#include "platform/math/Color.h"
#include "platform/math/EasingCurve.h"
#include "traps/Trap.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <vector>

namespace tl {

class Animator;
class MeshRenderer;
class ParticleEffect;
class SceneObject;

class SupermanTrap : public Trap {
public:
    static constexpr const char* ATTACKING_PARAMETER = "Attacking";
    static constexpr const char* EMISSION_PROPERTY = "_Emission";

    void Enable(bool fullyUpgraded) override;
    void OnTrapAppeared() override;
    void UpgradeSpeed(int upgradeLevel) override;

    float RotateAngle() const { return _rotateAngle; }
    float CurrentAngleOffset() const { return _currentAngleOffset; }
    float DelayMult() const { return _delayMult; }
    bool IsAttacking() const { return _attacking; }
    // The eyes' material in the current form; nullptr when its slot is past the renderer's slots.
    const class Material* EyesMaterial() const;

    static void Reflect(TypeBuilder<SupermanTrap>& t);
    // Each form's eye slot is one of its renderer's material slots.
    std::optional<LoadProblem> CheckLoaded() const override;

protected:
    void OnAfterFrame() override;

private:
    MeshRenderer* CurrentRenderer() const;
    int CurrentEyesIndex() const;
    Material* EyesMaterialMutable() const;
    void Initialize();
    Routine ProcessingDefault();
    Routine ProcessingUpgraded();
    Routine Pause();
    Routine Rotating(float finalAngleOffset, float duration, bool useAttack);
    void SetAttacking(bool attacking);

    Ref<Animator> _animator;
    Ref<ParticleEffect> _effect;
    Ref<SceneObject> _head;
    float _rotateAngle = 45.0f;
    float _rotateDelay = 0.5f;
    float _rotateDuration = 0.5f;
    EasingCurve _rotateCurve = EasingCurve::Linear();
    Ref<MeshRenderer> _renderer;
    int _eyesMaterialIndex = 3;
    Color _eyesEmission{1, 0, 0, 1};
    Ref<MeshRenderer> _rendererUpgraded;
    int _eyesUpgradedMaterialIndex = 5;
    Color _eyesUpgradedEmission{1, 0, 0, 1};
    std::vector<Ref<SceneObject>> _defaultRenderers;
    std::vector<Ref<SceneObject>> _upgradedRenderers;

    Color _defaultEyesEmission{0, 0, 0, 1};
    float _currentAngleOffset = 0.0f;
    float _delayMult = 1.0f;
    bool _attacking = false;
    glm::vec3 _headPose{0.0f};
    glm::quat _headTurnedRotation{1, 0, 0, 0};
    bool _headTurned = false;
};

} // namespace tl
