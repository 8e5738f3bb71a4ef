#pragma once
// What a laser relay hands an entering object to: the eye-laser controller of a sweeping trap,
// which burns the object only if it marked it burnable for the current sweep.

namespace tl {

class SceneObject;

class LazerTargetHandler {
public:
    virtual ~LazerTargetHandler() = default;
    virtual void AttackTarget(SceneObject& target) = 0;
};

} // namespace tl
