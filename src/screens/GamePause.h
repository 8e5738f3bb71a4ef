#pragma once
// What the pause controls do besides opening the pause menu: stop game time while it is open and
// give back, on resume, the speed the game had (still frozen if it was frozen between waves).
// The application going to the background (focus lost, minimised) pauses as well while a level is
// in play; coming back does not resume: the player presses resume. Escape pauses and, pressed
// again, resumes. A resume during a wave counts 3-2-1 before the game moves again; while the menu
// is open the card offer is hidden under it. The menu's ways out: restart the level from its
// start (no reward), or go home to the start scene.

#include "core/CustomCoroutine.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <memory>

namespace tl {

class MenuManager;
class Text;

class GamePause : public Component, public SceneInstance<GamePause> {
public:
    using SceneInstance::Instance;

    GamePause();
    ~GamePause() override;

    void Pause();
    void Resume();
    void Restart();
    void Home();
    // Game time is held by the pause: the menu is open or the resume is counting down.
    bool IsPaused() const { return _paused; }
    bool IsCountingDown() const { return _countingDown; }
    void OnAppPause(bool paused) override;

    static void Reflect(TypeBuilder<GamePause>& t);

protected:
    void OnCreate() override;
    void OnFrame() override; // Escape

private:
    Routine CountingDown();
    void FinishResume();
    void HideOffer(bool hidden);
    bool InEndgame() const;

    Ref<MenuManager> _menuManager;
    Ref<Text> _countdownText;    // shows 3, 2, 1 while a resume counts down
    float _countdownStep = 0.4f; // seconds of real time per number

    bool _paused = false;
    bool _countingDown = false;
    bool _wasFrozen = false; // the game speed was already 0 when the pause began
    float _timeScale = 1.0f; // without a game-speed manager: the scale to give back
    std::unique_ptr<CustomCoroutine<>> _countdown;
};

} // namespace tl
