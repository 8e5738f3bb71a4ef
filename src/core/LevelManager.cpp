/*
 * Turns the saved level number into a scene request and moves that number on by one when progress
 * is saved. The number is read from the save manager each time, so no second copy is kept here.
 * Numbers that fit the build list are used as scene indices directly; larger ones seed a
 * generator, so a level gives the same scene on every run while the scene count and range stay the
 * same.
 */
#include "core/LevelManager.h"

#include "platform/math/Saturating.h"

#include "core/SubtractiveRandom.h"
#include "platform/scene/Engine.h"

#include <algorithm>

namespace tl {

void LevelManager::Reflect(TypeBuilder<LevelManager>& t) {
    t.Field("_saveLoadManager", &LevelManager::_saveLoadManager)
        .Field("_nonRandomizableRange", &LevelManager::_nonRandomizableRange)
        .Min(0)
        .Method("LoadLevel", &LevelManager::LoadLevel);
}

SaveLoadManager* LevelManager::Saves() const {
    if (SaveLoadManager* s = _saveLoadManager.Get()) return s;
    return SaveLoadManager::Instance();
}

int LevelManager::CurrentLevel() const {
    const SaveLoadManager* s = Saves();
    return s ? s->GeneralData().CurrentLevel : 0;
}

void LevelManager::OnStart() {
    if (CurrentLevel() <= 0)
        if (SaveLoadManager* s = Saves()) {
            JsonGeneralData data = s->GeneralData();
            data.CurrentLevel = 1;
            s->SaveGeneralData(data);
        }
    LoadLevel();
}

int LevelManager::SelectLevel(int levelNumber, int sceneCount, int nonRandomizableRange) {
    if (levelNumber <= sceneCount - 1) return levelNumber;
    // The editor keeps the range within 0 .. N-2 so the draw is never empty; data is clamped alike.
    const int range = std::clamp(nonRandomizableRange, 0, std::max(0, sceneCount - 2));
    // With 10 scenes and a range of 3, level 9 is scene 9, while level 10 seeds with 1 and draws
    // from 4 to 9.
    SubtractiveRandom random(levelNumber - sceneCount + 1);
    return random.Next(range + 1, sceneCount);
}

int LevelManager::SelectLevel(int levelNumber) const {
    return SelectLevel(levelNumber, GetEngine().Builds().Count(), _nonRandomizableRange);
}

void LevelManager::LoadLevel() {
    // Without a save manager the level reads 0, which would otherwise request scene 0.
    const int level = std::max(1, CurrentLevel());
    GetEngine().RequestSceneLoad(SelectLevel(level));
}

void LevelManager::SaveProgress() {
    SaveLoadManager* s = Saves();
    if (!s) return;
    JsonGeneralData data = s->GeneralData();
    // Saturating, because a wrap to a negative number would make the record unreadable at the next
    // load.
    data.CurrentLevel = SaturatingAdd(data.CurrentLevel, int32_t{1});
    s->SaveGeneralData(data);
}

int CurrentLevelNumber() {
    if (LevelManager* m = LevelManager::Instance()) return m->CurrentLevel();
    if (TestLevelManager* t = TestLevelManager::Instance()) return t->TestLevel;
    return 1;
}

} // namespace tl
