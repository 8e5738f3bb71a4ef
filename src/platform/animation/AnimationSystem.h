#pragma once
// The scene's animation phase: evaluates every switched-on Animator once per frame on game time,
// in the order they were switched on. Animators switched on or off while it runs (by an event
// handler, or by a pose switching a node off) are handled safely: new ones still run this frame,
// ones switched off do not.
//
// Level of detail: once a viewer is set (the main camera sets itself every frame), an animator
// that allows it (Animator::ThinWhenFar, as the stickmen do) whose object is further than `fullRateDistance`
// from it samples and writes its pose only every `farEvery`-th frame, and one whose object is off-screen only
// every `offScreenEvery`-th frame. The frames are staggered along the animators so each frame does an even
// share. On the frames its pose is not due a thinned animator leaves its state machine alone too
// (Animator::MayWait) and advances by all the time it waited when its pose is next due, events in
// order; a parameter or state change makes it advance on the next frame, and reading its state
// brings it up to date first. Dead stickmen cost nothing already: their animators are switched off.
//
// Crowds: when those rates would write more than `poseBudget` poses a frame, off-screen animators
// slow down first (to every `crowdOffScreenEvery`-th frame at most), then far ones (to every
// `crowdFarEvery`-th), and if that is not enough the further near ones write every
// `crowdNearEvery`-th frame, the nearest (at least a quarter of the budget's worth) staying at
// full rate. While the crowd is over budget a thinned animator is looked at again (where it is,
// how far) only on the frames it is due, not every frame. Either way an animator's pose is never
// older than its current rate, and the first evaluation after switching on writes it.

#include "platform/scene/SceneSystem.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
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

    struct Detail {
        float fullRateDistance = 35.0f; // metres: a stickman about 50 pixels tall at the level camera
        int farEvery = 2;
        int offScreenEvery = 4;
        // Poses a frame the rates above may write before a crowd is thinned further: a normal
        // level's few hundred stickmen stay below it.
        size_t poseBudget = 400;
        int crowdFarEvery = 4;
        int crowdOffScreenEvery = 16;
        int crowdNearEvery = 2;
    };
    const Detail& GetDetail() const { return _detail; }
    void SetDetail(const Detail& detail);
    // Where the scene is seen from this frame, and its view-projection (for what is on screen).
    void SetViewer(const glm::vec3& position, const glm::mat4& viewProjection);
    void ClearViewer() { _hasViewer = false; }
    // Poses written in the last Animation call (for tests and benchmarks).
    size_t PosesWritten() const { return _posesWritten; }
    // The rates in use this frame: the detail's, or slower ones while the crowd is over budget.
    int FarEvery() const { return _farEvery; }
    int OffScreenEvery() const { return _offScreenEvery; }
    // Near animators further than this write at `crowdNearEvery` (infinite: all at full rate).
    float NearFullRateDistance() const;
    bool OverBudget() const { return _overBudget; }

private:
    // Where an animator was last found: a near one by its distance band (square distances in
    // equal steps up to `fullRateDistance`), one that is not thinned, a far or an off-screen one.
    static constexpr uint8_t NEAR_BANDS = 32;
    static constexpr uint8_t UNTHINNED = NEAR_BANDS, FAR = NEAR_BANDS + 1, OFF_SCREEN = NEAR_BANDS + 2;
    static constexpr uint8_t PLACES = NEAR_BANDS + 3;

    void Compact();
    bool WritesPose(Animator& animator, size_t index);
    int Classify(Animator& animator);
    void PlanRates();

    std::vector<Animator*> _animators; // nullptr: removed while running
    size_t _holes = 0;
    bool _running = false;
    Detail _detail;
    bool _hasViewer = false;
    glm::vec3 _viewer{0.0f};
    glm::mat4 _viewProjection{1.0f};
    uint64_t _frames = 0;
    size_t _posesWritten = 0;
    // Animators by the place they were last found in, which sets the rates of the next frame.
    size_t _population[PLACES] = {};
    int _farEvery = 2;
    int _offScreenEvery = 4;
    int _nearEvery = 1;
    uint8_t _nearCut = NEAR_BANDS; // near bands from here on write at _nearEvery
    bool _overBudget = false;
};

} // namespace tl
