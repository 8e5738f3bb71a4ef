#pragma once
// Drives one post along one rail once a trap has been put on it: back and forth between the
// rail's ends, or in laps one way, and, when the placed trap asks for it, swinging left and right
// about the post's vertical axis as it travels. Everything runs on game time.

#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>

namespace tl {

class BezierCurve;
class TrapPost;

enum class RailsMoveType : int32_t { PingPong = 0, Loop = 1 };

template <> struct EnumNames<RailsMoveType> {
    static constexpr std::array<std::pair<const char*, RailsMoveType>, 2> values{
        {{"PingPong", RailsMoveType::PingPong}, {"Loop", RailsMoveType::Loop}}};
};

class TrapPostRails : public Component {
public:
    // Called once by the post, after its trap is in place. A second call starts a second set of
    // queues beside the first.
    void Enable();
    void UpdatePostPosition();

    float PathStep() const { return _pathStep; }
    RailsMoveType MoveType() const { return _moveType; }

    static void Reflect(TypeBuilder<TrapPostRails>& t);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Routine PingPongQueue();
    Routine LoopQueue();
    Routine RotateQueue();
    Routine Moving(float target);
    Routine UnstoppingMoving(float target);
    Routine Rotating(glm::quat target, float duration);

    Ref<TrapPost> _trapPost;
    Ref<BezierCurve> _curve;
    float _pathStep = 0.0f;
    RailsMoveType _moveType = RailsMoveType::PingPong;
    bool _clockwise = true;
    float _startMoveDelay = 0.5f;
    float _moveDuration = 2.0f;
    float _moveDelay = 0.1f;
    EasingCurve _moveCurve = EasingCurve::Linear();
    float _angle = 30.0f;
    float _rotateDuration = 1.0f;
    float _rotateDelay = 0.0f;
    EasingCurve _rotateCurve = EasingCurve::Linear();

    glm::vec3 _previousScale{1.0f};
    glm::quat _leftRotation{1, 0, 0, 0};
    glm::quat _rightRotation{1, 0, 0, 0};
};

} // namespace tl
