#include "screens/GamePause.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/TimescaleManager.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/HomeScreen.h"
#include "screens/MenuManager.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tl {

GamePause::GamePause() = default;
GamePause::~GamePause() = default;

void GamePause::Reflect(TypeBuilder<GamePause>& t) {
    t.Field("_menuManager", &GamePause::_menuManager)
        .Required()
        .Field("_countdownText", &GamePause::_countdownText)
        .Required()
        .Field("_countdownStep", &GamePause::_countdownStep)
        .Min(0)
        .Method("Pause", &GamePause::Pause)
        .Method("Resume", &GamePause::Resume)
        .Method("Restart", &GamePause::Restart)
        .Method("Home", &GamePause::Home);
}

void GamePause::OnCreate() {
    SetInstance(this);
    _countdown = std::make_unique<CustomCoroutine<>>(*this, [this] { return CountingDown(); });
}

bool GamePause::InEndgame() const {
    const GameStatesManager* states = GameStatesManager::Instance();
    return states && states->Stage() == LevelStages::Endgame;
}

void GamePause::OnAppPause(bool paused) {
    if (!paused || InEndgame()) return;
    Pause();
}

void GamePause::OnFrame() {
    if (_countingDown && InEndgame()) { // the level ended under the countdown: nothing to wait for
        if (_countdown) _countdown->Stop();
        FinishResume();
        return;
    }
    if (!GetEngine().Input().KeyPressed(Key::Escape) || InEndgame()) return;
    // Escape undoes what it did: it resumes an open menu, and pauses a game running or counting
    // down.
    if (_paused && !_countingDown)
        Resume();
    else
        Pause();
}

void GamePause::Pause() {
    if (_paused && !_countingDown) return;
    if (_countingDown) { // paused again before the game moved: back to the menu, still frozen
        _countingDown = false;
        if (_countdown) _countdown->Stop();
        _countdownText->Object().SetActive(false);
    } else {
        _paused = true;
        Clock& clock = GetEngine().Time();
        if (TimescaleManager* speed = TimescaleManager::Instance()) {
            _wasFrozen = speed->Paused();
            speed->Pause();
        } else {
            _timeScale = clock.TimeScale();
            _wasFrozen = _timeScale <= 0.0f;
            clock.SetTimeScale(0.0f);
        }
    }
    HideOffer(true);
    _menuManager->ShowPauseMenu();
    GetEngine().Events().Emit("pause");
}

void GamePause::Resume() {
    if (!_paused || _countingDown) return;
    _menuManager->Resume();
    HideOffer(false);
    // Only a wave moves: the offer or the post selection comes back at once.
    const GameStatesManager* states = GameStatesManager::Instance();
    const bool inWave = !states || states->Stage() == LevelStages::EnemiesWave;
    if (_wasFrozen || !inWave || !_countdown || _countdownStep <= 0.0f) {
        FinishResume();
        return;
    }
    _countingDown = true;
    GetEngine().Events().Emit("resume_countdown", {{"seconds", 3.0f * _countdownStep}});
    _countdown->Start();
}

Routine GamePause::CountingDown() {
    for (int n = 3; n >= 1; --n) {
        _countdownText->SetText(std::to_string(n));
        _countdownText->Object().SetActive(true);
        co_await RealSeconds{_countdownStep};
    }
    FinishResume();
}

void GamePause::FinishResume() {
    _paused = false;
    _countingDown = false;
    _countdownText->Object().SetActive(false);
    if (TimescaleManager* speed = TimescaleManager::Instance()) {
        if (!_wasFrozen) speed->Unpause();
    } else {
        GetEngine().Time().SetTimeScale(_timeScale);
    }
    GetEngine().Events().Emit("resume", {{"time_scale", GetEngine().Time().TimeScale()}});
}

// The pause panel never sits over a card offer: the offer is hidden (and takes no presses) while
// the menu is open, and comes back as it was.
void GamePause::HideOffer(bool hidden) {
    CardsSelectorMenu* offer = GetScene().FindFirst<CardsSelectorMenu>();
    if (!offer) return;
    GroupOpacity* group = offer->Object().Get<GroupOpacity>();
    if (!group) group = &offer->Object().Add<GroupOpacity>();
    group->SetAlpha(hidden ? 0.0f : 1.0f);
    group->SetBlocksRaycasts(!hidden);
}

void GamePause::Restart() {
    GetEngine().Events().Emit("restart", {{"level", CurrentLevelNumber()}});
    // The level starts again with nothing credited; its scene brings its own game speed.
    _countingDown = false;
    if (_countdown) _countdown->Stop();
    GetEngine().Time().SetTimeScale(1.0f);
    if (LevelManager* levels = LevelManager::Instance())
        levels->LoadLevel();
    else
        GetEngine().RequestSceneLoad(GetEngine().CurrentSceneIndex());
}

void GamePause::Home() {
    GetEngine().Events().Emit("home", {{"level", CurrentLevelNumber()}});
    _countingDown = false;
    if (_countdown) _countdown->Stop();
    GetEngine().Time().SetTimeScale(1.0f); // the start scene has no game-speed manager
    HomeScreen::AskToShow();
    GetEngine().RequestSceneLoad(0);
}

} // namespace tl
