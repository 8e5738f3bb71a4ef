#include "platform/animation/AnimationSystem.h"

#include "platform/animation/Animator.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace tl {

void AnimationSystem::Add(Animator& animator) {
    if (animator._systemIndex != SIZE_MAX) return;
    animator._systemIndex = _animators.size();
    animator._detailPlace = UNTHINNED;
    animator._lastPoseFrame = UINT64_MAX;
    animator._poseDueFrame = 0;
    ++_population[UNTHINNED];
    _animators.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
    const size_t i = animator._systemIndex;
    if (i >= _animators.size() || _animators[i] != &animator) return;
    _animators[i] = nullptr;
    animator._systemIndex = SIZE_MAX;
    --_population[animator._detailPlace];
    ++_holes;
    if (!_running) Compact();
}

void AnimationSystem::SetDetail(const Detail& detail) {
    _detail = detail;
    PlanRates();
}

void AnimationSystem::SetViewer(const glm::vec3& position, const glm::mat4& viewProjection) {
    _hasViewer = true;
    _viewer = position;
    _viewProjection = viewProjection;
}

// Off-screen counts from a little outside the frame, so a stickman's limbs never freeze at the
// edge of the screen. Returns the animator's rate (1: every frame).
int AnimationSystem::Classify(Animator& animator) {
    uint8_t place = UNTHINNED;
    if (_hasViewer && animator.ThinWhenFar()) {
        const glm::vec3 at = animator.GetTransform().Position();
        const glm::vec4 clip = _viewProjection * glm::vec4(at, 1.0f);
        const float margin = 1.25f * clip.w;
        const bool onScreen = clip.w > 0.0f && std::abs(clip.x) <= margin && std::abs(clip.y) <= margin;
        const glm::vec3 away = at - _viewer;
        const float far = _detail.fullRateDistance * _detail.fullRateDistance;
        const float distance = glm::dot(away, away);
        if (!onScreen)
            place = OFF_SCREEN;
        else if (distance > far)
            place = FAR;
        else
            place = static_cast<uint8_t>(std::min<float>(NEAR_BANDS - 1, distance / far * NEAR_BANDS));
    }
    if (place != animator._detailPlace) {
        --_population[animator._detailPlace];
        ++_population[place];
        animator._detailPlace = place;
    }
    if (place == OFF_SCREEN) return _offScreenEvery;
    if (place == FAR) return _farEvery;
    return place >= _nearCut && place < NEAR_BANDS ? _nearEvery : 1;
}

float AnimationSystem::NearFullRateDistance() const {
    if (_nearCut >= NEAR_BANDS) return INFINITY;
    return _detail.fullRateDistance * std::sqrt(static_cast<float>(_nearCut) / NEAR_BANDS);
}

// Staggered along the animators: one at index i writes on the frames where (frame + i) is a
// multiple of its rate, and in any case once a rate's worth of frames has passed since its last
// pose (its index moves when others leave the list, its rate when the crowd changes).
bool AnimationSystem::WritesPose(Animator& animator, size_t index) {
    if (_overBudget && _frames < animator._poseDueFrame) return false;
    const uint64_t every = static_cast<uint64_t>(std::max(1, Classify(animator)));
    const uint64_t last = animator._lastPoseFrame;
    const bool write =
        every == 1 || (_frames + index) % every == 0 || last == UINT64_MAX || _frames - last >= every;
    if (write) animator._lastPoseFrame = _frames;
    const uint64_t slot = _frames + every - (_frames + index) % every;
    animator._poseDueFrame = std::min(slot, animator._lastPoseFrame + every);
    return write;
}

void AnimationSystem::Animation(float dt) {
    _running = true;
    _posesWritten = 0;
    for (size_t i = 0; i < _animators.size(); ++i)
        if (Animator* a = _animators[i]) {
            const bool pose = WritesPose(*a, i);
            _posesWritten += pose ? 1 : 0;
            if (!pose && a->MayWait(dt))
                a->Wait(dt);
            else
                a->Evaluate(dt, pose);
        }
    _running = false;
    ++_frames;
    if (_holes > 0) Compact();
    PlanRates();
}

// The poses a frame the animators would write at the detail's rates; over the budget, the
// off-screen and then the far ones slow down until it holds or their slowest rate is reached,
// and then the near ones beyond as many of the nearest as the budget still allows.
void AnimationSystem::PlanRates() {
    _farEvery = std::max(1, _detail.farEvery);
    _offScreenEvery = std::max(1, _detail.offScreenEvery);
    _nearEvery = 1;
    _nearCut = NEAR_BANDS;
    double near = 0.0;
    for (uint8_t band = 0; band < NEAR_BANDS; ++band)
        near += static_cast<double>(_population[band]);
    const double budget = static_cast<double>(_detail.poseBudget);
    auto others = [&] {
        return static_cast<double>(_population[UNTHINNED]) +
               static_cast<double>(_population[FAR]) / _farEvery +
               static_cast<double>(_population[OFF_SCREEN]) / _offScreenEvery;
    };
    _overBudget = near + others() > budget;
    if (!_overBudget) return;
    while (near + others() > budget && _offScreenEvery < _detail.crowdOffScreenEvery)
        ++_offScreenEvery;
    while (near + others() > budget && _farEvery < _detail.crowdFarEvery)
        ++_farEvery;
    if (near + others() <= budget || _detail.crowdNearEvery <= 1) return;

    // `full` nearest at full rate and the rest at 1 / every: full + (near - full) / every fits.
    const double every = _detail.crowdNearEvery;
    const double fits = (budget - others() - near / every) / (1.0 - 1.0 / every);
    const double full = std::max(fits, budget / 4.0);
    double counted = 0.0;
    uint8_t cut = 0;
    while (cut < NEAR_BANDS && counted + static_cast<double>(_population[cut]) <= full)
        counted += static_cast<double>(_population[cut++]);
    _nearCut = cut;
    _nearEvery = _detail.crowdNearEvery;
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
