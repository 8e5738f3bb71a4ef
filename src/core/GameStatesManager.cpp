#include "core/GameStatesManager.h"

#include "core/SaveLoadManager.h"
#include "platform/scene/Engine.h"

#include <nlohmann/json.hpp>

namespace tl {

void GameStatesManager::Reflect(TypeBuilder<GameStatesManager>& t) {
    t.Method("CallTrapTypeSelectionStart", &GameStatesManager::CallTrapTypeSelectionStart)
        .Method("CallTrapPostSelectionStart", &GameStatesManager::CallTrapPostSelectionStart)
        .Method("CallEnemiesWaveStart", &GameStatesManager::CallEnemiesWaveStart);
}

void GameStatesManager::OnCreate() {
    SetInstance(this);
}

void GameStatesManager::OnStart() {
    // The guided first level waits for the tutorial to open the post selection.
    if (SaveLoadManager* saves = SaveLoadManager::Instance(); saves && !saves->GeneralData().TutorialPassed)
        return;
    SetStage(LevelStages::TrapPostSelection);
    _selectionCounter += 1;
}

// A level that has ended stays ended: a card offered or a post lit in the frame of the last kill
// must not take it back into play when pressed.
bool GameStatesManager::Ended() const {
    return _stage == LevelStages::Endgame;
}

void GameStatesManager::SetStage(LevelStages stage) {
    _stage = stage;
    GetEngine().Events().Emit("stage", {{"stage", StageName(stage)}});
}

void GameStatesManager::CallTrapTypeSelectionStart() {
    if (Ended()) return;
    SetStage(LevelStages::TrapTypeSelection);
    _selectionCounter += 1;
    TrapTypeSelectionStart.Raise();
}

void GameStatesManager::CallTrapPostSelectionStart() {
    if (Ended()) return;
    SetStage(LevelStages::TrapPostSelection);
    _selectionCounter += 1;
    TrapPostSelectionStart.Raise();
}

void GameStatesManager::CallEnemiesWaveStart() {
    if (Ended()) return;
    SetStage(LevelStages::EnemiesWave);
    _selectionCounter = 0;
    EnemiesWaveStart.Raise();
    if (_firstWave) {
        _firstWave = false;
        LevelStarted.Raise();
    }
}

void GameStatesManager::CallEnemiesWaveCleared() {
    EnemiesWaveCleared.Raise();
}

void GameStatesManager::CallVictory() {
    // The report goes out before the stage changes and before any Victory handler runs.
    LevelWon.Raise();
    SetStage(LevelStages::Endgame);
    GetEngine().Events().Emit("victory");
    Victory.Raise();
}

void GameStatesManager::CallDefeat() {
    SetStage(LevelStages::Endgame);
    GetEngine().Events().Emit("defeat");
    Defeat.Raise();
    LevelLost.Raise();
}

} // namespace tl
