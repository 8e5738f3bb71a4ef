/*
 * Stops game time and opens the pause menu, and undoes both on resume. Time goes through
 * TimescaleManager when there is one, otherwise through the clock's own scale. A repeated Pause
 * returns early, so the saved speed is not replaced by the stopped one.
 */
#include "screens/GamePause.h"

#include "core/GameStatesManager.h"
#include "core/TimescaleManager.h"
#include "platform/scene/Engine.h"
#include "screens/MenuManager.h"

namespace tl {

void GamePause::Reflect(TypeBuilder<GamePause>& t) {
    t.Field("_menuManager", &GamePause::_menuManager)
        .Method("Pause", &GamePause::Pause)
        .Method("Resume", &GamePause::Resume);
}

void GamePause::OnAppPause(bool paused) {
    if (!paused) return;
    const GameStatesManager* states = GameStatesManager::Instance();
    // In the endgame stage the pause menu must not open; with no states manager the pause goes
    // ahead.
    if (states && states->Stage() == LevelStages::Endgame) return;
    Pause();
}

void GamePause::Pause() {
    if (_paused) return;
    _paused = true;
    Clock& clock = GetEngine().Time();
    if (TimescaleManager* speed = TimescaleManager::Instance()) {
        // Read before pausing, because Resume uses it to decide whether time stays frozen.
        _wasFrozen = speed->Paused();
        speed->Pause();
    } else {
        _timeScale = clock.TimeScale();
        clock.SetTimeScale(0.0f);
    }
    if (MenuManager* menus = _menuManager.Get()) menus->ShowPauseMenu();
    GetEngine().Events().Emit("pause");
}

void GamePause::Resume() {
    if (!_paused) return;
    _paused = false;
    if (TimescaleManager* speed = TimescaleManager::Instance()) {
        if (!_wasFrozen) speed->Unpause();
    } else {
        GetEngine().Time().SetTimeScale(_timeScale);
    }
    if (MenuManager* menus = _menuManager.Get()) menus->Resume();
    GetEngine().Events().Emit("resume", {{"time_scale", GetEngine().Time().TimeScale()}});
}

} // namespace tl
