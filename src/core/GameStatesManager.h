#pragma once
// The stage machine of a level: records the stage, counts the selections made before the next
// wave and announces every move through six notifications. It decides nothing itself; the
// placement, card selection, wave progress, star points and tutorial call its operations.

#include "core/LevelStages.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/Notification.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class GameStatesManager : public Component, public SceneInstance<GameStatesManager> {
public:
    using SceneInstance::Instance;

    LevelStages Stage() const { return _stage; }
    bool FinalSelection() const { return _selectionCounter > 1; }
    int SelectionCounter() const { return _selectionCounter; }

    void CallTrapTypeSelectionStart();
    void CallTrapPostSelectionStart();
    void CallEnemiesWaveStart();
    void CallEnemiesWaveCleared();
    void CallVictory();
    void CallDefeat();

    Notification Victory;
    Notification Defeat;
    Notification TrapTypeSelectionStart;
    Notification TrapPostSelectionStart;
    Notification EnemiesWaveStart;
    Notification EnemiesWaveCleared;

    // The level reports for the analytics hook, raised where the reports must go out: the level
    // start after the first wave's handlers, a win before any Victory handler (and before the
    // stage changes), a loss after every Defeat handler.
    Notification LevelStarted;
    Notification LevelWon;
    Notification LevelLost;

    static void Reflect(TypeBuilder<GameStatesManager>& t);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void SetStage(LevelStages stage);
    bool Ended() const;

    LevelStages _stage = LevelStages::Start;
    int _selectionCounter = 0;
    bool _firstWave = true;
};

} // namespace tl
