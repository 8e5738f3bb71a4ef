#include "screens/Tutorial.h"

#include "core/GameStatesManager.h"
#include "core/SaveLoadManager.h"

namespace tl {

bool Tutorial::GuidedLevel() {
    const SaveLoadManager* saves = SaveLoadManager::Instance();
    return saves && !saves->GeneralData().TutorialPassed;
}

void Tutorial::OnStart() {
    GameStatesManager* states = GameStatesManager::Instance();
    if (!states) return;
    states->EnemiesWaveStart.Add(this, &Tutorial::OnEnemiesWaveStart);
    if (!GuidedLevel()) return;
    // The stage machine leaves the guided level's first selection to the tutorial.
    states->CallTrapPostSelectionStart();
}

void Tutorial::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance())
        states->EnemiesWaveStart.Remove(this, &Tutorial::OnEnemiesWaveStart);
}

void Tutorial::OnEnemiesWaveStart() {
    _stopped = true;
    if (!GuidedLevel()) return;
    SaveLoadManager* saves = SaveLoadManager::Instance();
    JsonGeneralData data = saves->GeneralData();
    data.TutorialPassed = true;
    saves->SaveGeneralData(data);
}

} // namespace tl
