/*
 * Turns a single step value from 0 to 1 into a place on the rail and writes it to the post.
 * OnStart prepares that step and the two swing poses, so it has to run before Enable, whose
 * endless queues await the movers further down, one leg, lap or swing at a time. Travel and swing
 * run as separate routines on the same transform without clashing, because one writes the position
 * and the other the rotation.
 */
#include "traps/TrapPostRails.h"

#include "platform/math/Euler.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "traps/BezierCurve.h"
#include "traps/KindMotion.h"
#include "traps/TrapPost.h"

namespace tl {

void TrapPostRails::Reflect(TypeBuilder<TrapPostRails>& t) {
    // The post and the curve are required because the methods below dereference both without a
    // null check.
    t.Field("_trapPost", &TrapPostRails::_trapPost)
        .Required()
        .Field("_curve", &TrapPostRails::_curve)
        .Required()
        .Field("_pathStep", &TrapPostRails::_pathStep)
        .Range(0, 1)
        .Field("_moveType", &TrapPostRails::_moveType)
        .Field("_clockwise", &TrapPostRails::_clockwise)
        .Field("_startMoveDelay", &TrapPostRails::_startMoveDelay)
        .Min(0)
        .Field("_moveDuration", &TrapPostRails::_moveDuration)
        .Min(0)
        .Field("_moveDelay", &TrapPostRails::_moveDelay)
        .Min(0)
        .Field("_moveCurve", &TrapPostRails::_moveCurve)
        .Field("_angle", &TrapPostRails::_angle)
        .Min(0)
        .Field("_rotateDuration", &TrapPostRails::_rotateDuration)
        .Min(0)
        .Field("_rotateDelay", &TrapPostRails::_rotateDelay)
        .Min(0)
        .Field("_rotateCurve", &TrapPostRails::_rotateCurve);
}

// The swing poses are taken once from the post's local angles at start: with a y angle of 90 and
// `_angle` 30, left is 60 and right is 120. Turning the post later does not shift them.
void TrapPostRails::OnStart() {
    const glm::vec3 e = _trapPost->GetTransform().LocalEulerAngles();
    _leftRotation = EulerToQuat({e.x, e.y - _angle, e.z});
    _rightRotation = EulerToQuat({e.x, e.y + _angle, e.z});
    _previousScale = GetTransform().LocalScale();
    // Clockwise travel begins at 0 and heads for 1, the other way the reverse, so the first leg
    // covers the whole rail.
    _pathStep = _clockwise ? 0.0f : 1.0f;
    UpdatePostPosition();
}

// The control points are world positions, so scaling the rails moves them; moving does not.
void TrapPostRails::OnFrame() {
    const glm::vec3 scale = GetTransform().LocalScale();
    if (scale == _previousScale) return;
    _curve->CalculatePath();
    _previousScale = scale;
}

// The trap is asked about swinging only here, so it must already be on the post.
void TrapPostRails::Enable() {
    switch (_moveType) {
    case RailsMoveType::Loop:
        StartRoutine(LoopQueue());
        break;
    case RailsMoveType::PingPong:
        StartRoutine(PingPongQueue());
        break;
    }
    // A post without a trap has nothing to ask for a swing.
    const Trap* trap = _trapPost->EnabledTrap();
    if (trap && trap->RotatePostOnRails()) StartRoutine(RotateQueue());
}

// Only x and z come from the curve; the post keeps its own height, whatever the rail's height is.
void TrapPostRails::UpdatePostPosition() {
    Transform& post = _trapPost->GetTransform();
    const glm::vec3 p = _curve->GetPositionByStep(_pathStep);
    post.SetPosition({p.x, post.Position().y, p.z});
}

Routine TrapPostRails::PingPongQueue() {
    const float a = _clockwise ? 1.0f : 0.0f;
    const float b = _clockwise ? 0.0f : 1.0f;
    co_await GameSeconds{_startMoveDelay};
    co_await Moving(a);
    for (;;) {
        co_await GameSeconds{_moveDelay};
        co_await Moving(b);
        co_await GameSeconds{_moveDelay};
        co_await Moving(a);
    }
}

// Laps follow each other without a pause, so `_moveDelay` and `_moveCurve` play no part here.
Routine TrapPostRails::LoopQueue() {
    const float d = _clockwise ? 1.0f : 0.0f;
    co_await GameSeconds{_startMoveDelay};
    for (;;)
        co_await UnstoppingMoving(d);
}

Routine TrapPostRails::RotateQueue() {
    co_await GameSeconds{_startMoveDelay};
    // The first swing starts from the middle and covers half the arc, so half the time keeps the
    // pace: 30 degrees in 0.5 seconds, then 60 in 1.
    co_await Rotating(_rightRotation, _rotateDuration * 0.5f);
    for (;;) {
        co_await GameSeconds{_rotateDelay};
        co_await Rotating(_leftRotation, _rotateDuration);
        co_await GameSeconds{_rotateDelay};
        co_await Rotating(_rightRotation, _rotateDuration);
    }
}

// Eased, and always `_moveDuration` long however short the way.
Routine TrapPostRails::Moving(float target) {
    const float start = _pathStep;
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, _moveDuration);
        // The clamp keeps an easing curve that overshoots from pushing the post past the end of
        // its leg.
        _pathStep = start + (target - start) * glm::clamp(_moveCurve.Evaluate(r), 0.0f, 1.0f);
        UpdatePostPosition();
        co_await NextFrame{};
        if (r >= 1.0f) break;
    }
    // Lands exactly on the end even if the easing curve does not finish at 1, so the next leg
    // starts from there.
    _pathStep = target;
    UpdatePostPosition();
}

// Linear and unclamped, so the last frame passes the end; clockwise, the overshoot carries into
// the next lap.
Routine TrapPostRails::UnstoppingMoving(float target) {
    const float start = _pathStep;
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, _moveDuration);
        _pathStep = start + (target - start) * r;
        UpdatePostPosition();
        co_await NextFrame{};
        if (r >= 1.0f) {
            // Clockwise, r = 1.02 gives 1.02 - 1 = 0.02 as the next lap's start. The other way,
            // 1.02 - 0 clamps to 1, the starting end again.
            _pathStep = glm::clamp(r - target, 0.0f, 1.0f);
            UpdatePostPosition();
            co_return;
        }
    }
}

// Starts from whatever rotation the post has now, which lets the same routine serve the shorter
// first swing and the full ones.
Routine TrapPostRails::Rotating(glm::quat target, float duration) {
    Transform& post = _trapPost->GetTransform();
    const glm::quat start = post.LocalRotation();
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().Delta();
        const float r = KindMotion::Progress(elapsed, duration);
        post.SetLocalRotation(
            KindMotion::Nlerp(start, target, glm::clamp(_rotateCurve.Evaluate(r), 0.0f, 1.0f)));
        co_await NextFrame{};
        if (r >= 1.0f) break;
    }
    post.SetLocalRotation(target);
}

} // namespace tl
