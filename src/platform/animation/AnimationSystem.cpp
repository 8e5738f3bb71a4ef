#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"

#include <cmath>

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

void AnimationSystem::SetViewer(const glm::vec3& position, const glm::mat4& viewProjection) {
    _hasViewer = true;
    _viewer = position;
    _viewProjection = viewProjection;
}

// Off-screen counts from a little outside the frame, so a stickman's limbs never freeze at the
// edge of the screen.
bool AnimationSystem::WritesPose(const Animator& animator, size_t index) const {
    if (!_hasViewer || !animator.ThinWhenFar()) return true;
    const glm::vec3 at = animator.GetTransform().Position();
    const glm::vec4 clip = _viewProjection * glm::vec4(at, 1.0f);
    const float margin = 1.25f * clip.w;
    const bool onScreen = clip.w > 0.0f && std::abs(clip.x) <= margin && std::abs(clip.y) <= margin;
    const glm::vec3 away = at - _viewer;
    const float far = _detail.fullRateDistance * _detail.fullRateDistance;
    const int every = !onScreen ? _detail.offScreenEvery : glm::dot(away, away) > far ? _detail.farEvery : 1;
    return every <= 1 || (_frames + index) % static_cast<uint64_t>(every) == 0;
}

void AnimationSystem::Animation(float dt) {
    _running = true;
    _posesWritten = 0;
    for (size_t i = 0; i < _animators.size(); ++i)
        if (Animator* a = _animators[i]) {
            const bool pose = WritesPose(*a, i);
            _posesWritten += pose ? 1 : 0;
            a->Evaluate(dt, pose);
        }
    _running = false;
    ++_frames;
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
