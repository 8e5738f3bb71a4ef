#pragma once
// Knows the number of the level to play (from the saved progress) and loads its scene. Levels
// 1 to N-1 are scenes 1 to N-1 of the build list; later levels get a fixed pseudo-random scene
// that is never one of the first `_nonRandomizableRange` level scenes.

#include "core/SaveLoadManager.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"

namespace tl {

class LevelManager : public Component, public SceneInstance<LevelManager> {
public:
    using SceneInstance::Instance;

    int CurrentLevel() const;
    void LoadLevel();
    void SaveProgress();

    // The build index of level `levelNumber` with `sceneCount` scenes in the build list.
    static int SelectLevel(int levelNumber, int sceneCount, int nonRandomizableRange);
    int SelectLevel(int levelNumber) const;

    static void Reflect(TypeBuilder<LevelManager>& t);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnStart() override;

private:
    SaveLoadManager* Saves() const;

    // Optional: unset, the scene's SaveLoadManager instance is used; with neither the level reads 0.
    Ref<SaveLoadManager> _saveLoadManager;
    int _nonRandomizableRange = 3;
};

// Stands in for the level number when a level scene runs without the start scene.
class TestLevelManager : public Component, public SceneInstance<TestLevelManager> {
public:
    using SceneInstance::Instance;
    int TestLevel = 1;
    static void Reflect(TypeBuilder<TestLevelManager>& t) {
        t.Field("TestLevel", &TestLevelManager::TestLevel).Min(1);
    }

protected:
    void OnCreate() override { SetInstance(this); }
};

// The level number the level's components use: the level manager's when one is live, else the
// test level manager's, else 1.
int CurrentLevelNumber();

} // namespace tl
