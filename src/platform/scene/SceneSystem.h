#pragma once
// A per-scene service run by the frame loop at fixed points of the frame (physics, navigation,
// animation, particles, UI). A system is created on first use through Scene::System<T>() and
// lives as long as the scene. Components register themselves with the systems they need when
// they are switched on and leave when they are switched off.

namespace tl {

class Scene;

class SceneSystem {
public:
    explicit SceneSystem(Scene& scene) : _scene(scene) {}
    virtual ~SceneSystem() = default;
    SceneSystem(const SceneSystem&) = delete;
    SceneSystem& operator=(const SceneSystem&) = delete;

    // Frame phases, in the order the frame loop calls them (see Engine::Frame).
    virtual void InputSampled() {}       // the frame's input is known; nothing has moved yet
    virtual void FixedStep(float dt) {}  // physics: sync, step, trigger events, write back
    virtual void Navigation(float dt) {} // crowd update on game time
    virtual void Animation(float dt) {}  // animator evaluation and clip events
    virtual void Particles(float gameDt, float realDt) {}
    virtual void Ui() {} // layout and pointer events
    // After a scene file finished loading and its objects were activated.
    virtual void SceneLoaded() {}

    Scene& GetScene() const { return _scene; }

private:
    Scene& _scene;
};

} // namespace tl
