#pragma once
// The lower half left behind by a slice: runs on for a moment in step with the upper half,
// collapses, and fades out, then goes back to its pool.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <string>

namespace tl {

class Animator;
class PartsRenderer;

class EnemyHalfBody : public Component {
public:
    static constexpr const char* DIE_ANIM_NAME = "Die";
    static constexpr const char* SPEED_ANIM_NAME = "Speed";

    void EnableDying(const glm::vec3& position, const glm::quat& rotation, float moveSpeed,
                     const std::string& currentAnimName, int currentAnimFrame, float animSpeed);
    void OnAnimStopped();

    static void Reflect(TypeBuilder<EnemyHalfBody>& t);

protected:
    void OnSwitchOff() override;

private:
    Routine Moving(float speed);
    Routine Disappearing();

    Ref<Animator> _animator;
    int _dieAnimFramesCount = 18;
    Ref<PartsRenderer> _renderer;
    float _alphaDelay = 0.2f;
    float _alphaDuration = 1.0f;
    EasingCurve _alphaCurve = EasingCurve::Linear();
    std::string _greyscaleID;
    float _whiteMult = 1.0f;
    bool _initialized = false;
};

} // namespace tl
