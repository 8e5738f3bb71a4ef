#pragma once
// What the pause controls do besides opening the pause menu: stop game time while it is open and
// give back, on resume, the speed the game had (still frozen if it was frozen between waves).
// The application going to the background (Escape, focus lost, minimised) pauses as well while a
// level is in play; coming back does not resume: the player presses resume.

#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class MenuManager;

class GamePause : public Component, public SceneInstance<GamePause> {
public:
    using SceneInstance::Instance;

    void Pause();
    void Resume();
    bool IsPaused() const { return _paused; }
    void OnAppPause(bool paused) override;

    static void Reflect(TypeBuilder<GamePause>& t);

protected:
    void OnCreate() override { SetInstance(this); }

private:
    Ref<MenuManager> _menuManager;
    bool _paused = false;
    bool _wasFrozen = false; // the game speed was already 0 when the pause began
    float _timeScale = 1.0f; // without a game-speed manager: the scale to give back
};

} // namespace tl
