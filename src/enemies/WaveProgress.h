#pragma once
// The referee of a level: every stickman that leaves the game reports here once, as a kill or an
// escape. Counts both, ends a wave at its kill quota (freezing the game speed for the next card),
// declares victory when every enemy is dealt with, and drives the wave and total bars.

#include "core/CustomCoroutine.h"
#include "core/SceneInstance.h"
#include "enemies/LevelData.h"
#include "platform/scene/Notification.h"
#include "platform/ui/Graphic.h"
#include "ui/AppearController.h"

#include <memory>

namespace tl {

class SpawnersManager;

class WaveProgress : public Component, public SceneInstance<WaveProgress> {
public:
    using SceneInstance::Instance;

    void IncreaseProgressCounter(bool killed);
    // Raised for every escape before the level's end is decided: the star points take one.
    Notification EnemyEscaped;

    int TotalKillCounter() const { return _totalKillCounter; }
    int WaveKillCounter() const { return _waveKillCounter; }
    int WaveNumber() const { return _waveNumber; }
    int CurrentKillToUpgrade() const { return _currentKillToUpgrade; }

    static void Reflect(TypeBuilder<WaveProgress>& t);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnStart() override;
    void OnDestroy() override;

private:
    int QuotaOfWave(int wave) const;
    int TotalEnemies() const;
    void IncreaseWave();
    void UpdateBars();
    Routine TotalBarFilling();
    Routine WaveBarFilling();
    Routine Fill(Image* line, float final, bool keepHigherFill);

    void OnEnemiesWaveStart();
    void OnEnemiesWaveCleared();
    void OnVictory();
    void OnDefeat();

    Ref<AppearController> _waveBarAppearer;
    Ref<Image> _waveLine;
    Ref<Text> _waveNumberText;
    std::string _waveNumberPrefix = "UPGRADE";
    Ref<AppearController> _totalBarAppearer;
    Ref<Image> _totalLine;
    Ref<Text> _totalText;
    float _barFillDurationPerPercent = 0.05f;
    AssetRef<LevelDataPreset> _preset;
    Ref<SpawnersManager> _spawnersManager;
    LevelData _levelData;
    int _totalKillCounter = 0;
    int _waveKillCounter = 0;
    int _waveNumber = 1;
    int _currentKillToUpgrade = 1;
    bool _firstWaveStarted = false;
    std::unique_ptr<CustomCoroutine<>> _totalBarFilling;
    std::unique_ptr<CustomCoroutine<>> _waveBarFilling;
};

} // namespace tl
