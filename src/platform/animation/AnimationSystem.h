#pragma once
// The scene's animation phase: evaluates every switched-on Animator once per frame on game time,
// in the order they were switched on. Animators switched on or off while it runs (by an event
// handler, or by a pose switching a node off) are handled safely: new ones still run this frame,
// ones switched off do not.

#include "platform/scene/SceneSystem.h"

#include <cstddef>
#include <vector>

namespace tl {

class Animator;

class AnimationSystem : public SceneSystem {
public:
    explicit AnimationSystem(Scene& scene) : SceneSystem(scene) {}

    void Add(Animator& animator);
    void Remove(Animator& animator);
    void Animation(float dt) override;

    size_t Count() const { return _animators.size() - _holes; }

private:
    void Compact();

    std::vector<Animator*> _animators; // nullptr: removed while running
    size_t _holes = 0;
    bool _running = false;
};

} // namespace tl
