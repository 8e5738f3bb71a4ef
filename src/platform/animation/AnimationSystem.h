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
// share. Time, state changes and events still advance every frame, so a thinned animator is exactly where it
// would be whenever it is written. Dead stickmen cost nothing already: their animators are switched off.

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
    };
    const Detail& GetDetail() const { return _detail; }
    void SetDetail(const Detail& detail) { _detail = detail; }
    // Where the scene is seen from this frame, and its view-projection (for what is on screen).
    void SetViewer(const glm::vec3& position, const glm::mat4& viewProjection);
    void ClearViewer() { _hasViewer = false; }
    // Poses written in the last Animation call (for tests and benchmarks).
    size_t PosesWritten() const { return _posesWritten; }

private:
    void Compact();
    bool WritesPose(const Animator& animator, size_t index) const;

    std::vector<Animator*> _animators; // nullptr: removed while running
    size_t _holes = 0;
    bool _running = false;
    Detail _detail;
    bool _hasViewer = false;
    glm::vec3 _viewer{0.0f};
    glm::mat4 _viewProjection{1.0f};
    uint64_t _frames = 0;
    size_t _posesWritten = 0;
};

} // namespace tl
