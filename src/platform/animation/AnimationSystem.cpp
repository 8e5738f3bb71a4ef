#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"

namespace tl {

void AnimationSystem::Add(Animator& animator) {
    if (animator._systemIndex != SIZE_MAX) return;
    animator._systemIndex = _animators.size();
    _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    const size_t i = animator._systemIndex;
    if (i >= _animators.size() || _animators[i] != &animator) return;
    _animators[i] = nullptr;
    animator._systemIndex = SIZE_MAX;
    ++_holes;
    if (!_running) Compact();
}

void AnimationSystem::Animation(float dt) {
    _running = true;
    for (size_t i = 0; i < _animators.size(); ++i)
        if (Animator* a = _animators[i]) a->Evaluate(dt);
    _running = false;
    if (_holes > 0) Compact();
}

void AnimationSystem::Compact() {
    size_t out = 0;
    for (size_t i = 0; i < _animators.size(); ++i) {
        Animator* a = _animators[i];
        if (!a) continue;
        a->_systemIndex = out;
        _animators[out++] = a;
    }
    _animators.resize(out);
    _holes = 0;
}

} // namespace tl
