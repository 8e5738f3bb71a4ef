#pragma once
// A post that can carry one trap. While free it rises with a pulsing highlight for every selection
// stage and sinks when a wave starts; placing a trap shows the chosen model, gives the post its
// solid look, sinks its base, opens one more spawn point and stops it reacting to taps. Upgrades
// then reach its trap, and size upgrades scale it relative to its starting scale.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/Trap.h"
#include "traps/UpgradeType.h"

#include <glm/vec3.hpp>

#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace tl {

class Collider;
class EnemiesSpawner;
class MeshRenderer;
class PostPulsator;
class SceneObject;
class TrapPostRails;

class TrapPost : public Component {
public:
    static constexpr int CLEAR_BUFFER_SIZE = 15;

    TrapPost();
    ~TrapPost() override;

    // The trap placed here; nullptr while the post is free.
    Trap* EnabledTrap() const { return _enabledTrap.Get(); }
    bool IsActivated() const { return _activated; }
    int CurrentUpgradesLevel() const { return _currentUpgradesLevel; }
    const std::vector<Ref<Trap>>& Traps() const { return _traps; }
    TrapPostRails* Rails() const;

    // Placement and upgrades (called by TrapsManager).
    void EnableTrap(int trapIndex, bool fullyUpgraded);
    void UpgradeTrap(UpgradeType upgradeType, int upgradesLevel);
    void UpgradeSize(float scaleMult);
    // Stage changes of a free post; a taken post ignores both.
    void AppearPost();
    void DisappearPost();

    static void Reflect(TypeBuilder<TrapPost>& t);
    // The solid look copies one material slot of the post's renderer over another: both must exist.
    std::optional<LoadProblem> CheckLoaded() const override;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    using MoveRoutine = CustomCoroutine<Ref<SceneObject>, float, glm::vec3, float, EasingCurve, bool>;

    Routine Starting();
    void Gather();
    void SetPostSolidColor();
    void HidePostBase();
    void ActivateSpawner();
    void EnableExplosion();
    SceneObject& ScalableTransform() const;

    Routine Moving(Ref<SceneObject> subject, float delay, glm::vec3 finalPosition, float duration,
                   EasingCurve curve, bool deactivateOnFinish);
    Routine Scaling(Ref<SceneObject> subject, glm::vec3 finalScale, float delay, float duration,
                    EasingCurve curve, bool deactivateOnFinish);
    // Adapts Scaling to the handle's argument order (subject, delay, target, duration, ...).
    Routine ScalingHandle(Ref<SceneObject> subject, float delay, glm::vec3 finalScale, float duration,
                          EasingCurve curve, bool deactivateOnFinish);

    // Tuning.
    std::vector<Ref<EnemiesSpawner>> _spawners;
    Ref<SceneObject> _post;
    Ref<SceneObject> _base;
    float _disappearOffset = -1.3f;
    float _disappearDuration = 0.5f;
    float _railsDisappearDuration = 0.5f;
    EasingCurve _disappearCurve;
    float _appearDuration = 0.5f;
    EasingCurve _appearCurve;
    Ref<PostPulsator> _pulsator;
    float _enableClearRadius = 1.5f;
    LayerMask _clearTargetLayer;
    float _upscaleDuration = 0.5f;
    EasingCurve _upscaleCurve;
    Ref<MeshRenderer> _postRenderer;
    int _mainPostMaterialIndex = 0;
    int _linePostMaterialIndex = 1;

    // Run time, found when the post gathers its parts: the tap collider, and the rails of a post
    // that moves (most posts stand still and have none).
    Ref<Trap> _enabledTrap;
    std::vector<Ref<Trap>> _traps;
    Ref<Collider> _collider;
    Ref<TrapPostRails> _rails;
    std::array<Collider*, CLEAR_BUFFER_SIZE> _hittedEnemies{};
    glm::vec3 _appearedPostPosition{0.0f};
    glm::vec3 _disappearedPostPosition{0.0f};
    glm::vec3 _appearedBasePosition{0.0f};
    glm::vec3 _disappearedBasePosition{0.0f};
    glm::vec3 _appearedBaseScale{1.0f};
    glm::vec3 _disappearedBaseScale{0.01f};
    glm::vec3 _defaultScale{1.0f};
    int _currentUpgradesLevel = 0;
    bool _activated = false;
    bool _gathered = false;
    std::unique_ptr<MoveRoutine> _moving1;
    std::unique_ptr<MoveRoutine> _moving2;
    std::unique_ptr<MoveRoutine> _baseScaling;
};

} // namespace tl
