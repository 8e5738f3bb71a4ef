/*
 * Counts enemies that were killed or escaped, splits the kills into waves and decides when a wave
 * or the level is won. IncreaseProgressCounter is the entry point: it updates the counters, calls
 * the game state manager and refreshes the bars. A cleared wave comes back through
 * OnEnemiesWaveCleared, which opens the trap selection, and play resumes with OnEnemiesWaveStart.
 * The bars run on real time, so they can move while the game is paused.
 */
#include "enemies/WaveProgress.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/TimescaleManager.h"
#include "enemies/FeedbackEffects.h"
#include "enemies/SpawnersManager.h"
#include "platform/scene/Engine.h"
#include "ui/HapticManager.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

void WaveProgress::Reflect(TypeBuilder<WaveProgress>& t) {
    t.Field("_waveBarAppearer", &WaveProgress::_waveBarAppearer)
        .Required()
        .Field("_waveLine", &WaveProgress::_waveLine)
        .Required()
        .Field("_waveNumberText", &WaveProgress::_waveNumberText)
        .Required()
        .Field("_waveNumberPrefix", &WaveProgress::_waveNumberPrefix)
        .Field("_totalBarAppearer", &WaveProgress::_totalBarAppearer)
        .Required()
        .Field("_totalLine", &WaveProgress::_totalLine)
        .Required()
        .Field("_totalText", &WaveProgress::_totalText)
        .Required()
        .Field("_barFillDurationPerPercent", &WaveProgress::_barFillDurationPerPercent)
        .Min(0)
        .Field("_preset", &WaveProgress::_preset)
        .Required();
}

void WaveProgress::OnStart() {
    // Each lambda makes a new routine, which reads the counters when it runs; callers therefore
    // change the counters first and then call UpdateBars.
    _totalBarFilling = std::make_unique<CustomCoroutine<>>(*this, [this] { return TotalBarFilling(); });
    _waveBarFilling = std::make_unique<CustomCoroutine<>>(*this, [this] { return WaveBarFilling(); });
    _spawnersManager = GetScene().FindFirst<SpawnersManager>();
    _totalLine->SetFillAmount(0.0f);
    _waveLine->SetFillAmount(0.0f);
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Add(this, &WaveProgress::OnEnemiesWaveStart);
        states->EnemiesWaveCleared.Add(this, &WaveProgress::OnEnemiesWaveCleared);
        states->Victory.Add(this, &WaveProgress::OnVictory);
        states->Defeat.Add(this, &WaveProgress::OnDefeat);
    }
    _levelData = CurrentLevelData(*_preset);
    // Needs the level record from the line above, since the quota is looked up in it.
    _currentKillToUpgrade = QuotaOfWave(1);
}

void WaveProgress::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Remove(this, &WaveProgress::OnEnemiesWaveStart);
        states->EnemiesWaveCleared.Remove(this, &WaveProgress::OnEnemiesWaveCleared);
        states->Victory.Remove(this, &WaveProgress::OnVictory);
        states->Defeat.Remove(this, &WaveProgress::OnDefeat);
    }
}

// Waves count from 1, and waves past the end reuse the last quota. With quotas 5, 8 and 12, wave 2
// needs 8 kills and wave 7 needs 12.
int WaveProgress::QuotaOfWave(int wave) const {
    const auto& quotas = _levelData.KillsToUpgrades;
    if (quotas.empty()) return 1; // the level table is checked when it loads; this is a scene without one
    return quotas[static_cast<size_t>(std::clamp(wave - 1, 0, static_cast<int>(quotas.size()) - 1))];
}

// The spawner's count comes first because upgrades raise it during play; the level record holds
// only the starting number. Asking anew each time keeps victory and the total bar in step with it.
int WaveProgress::TotalEnemies() const {
    const SpawnersManager* s = _spawnersManager.Get();
    return s ? s->TotalEnemiesCount() : _levelData.EnemyTotal;
}

// An escape counts towards the level total but not towards the wave quota, so escapes alone never
// clear a wave. Once the stage is Endgame nothing is counted, which keeps late kills from
// declaring the result again.
void WaveProgress::IncreaseProgressCounter(bool killed) {
    GameStatesManager* states = GameStatesManager::Instance();
    if (states && states->Stage() == LevelStages::Endgame) return;
    _totalKillCounter += 1;
    if (killed) {
        _waveKillCounter += 1;
        if (HapticManager* h = HapticManager::Instance()) h->Play(VibroImpact::EnemyHitted);
        // The level total is tested before the quota: if the last enemy also fills the quota,
        // victory is called and no wave is cleared.
        if (_totalKillCounter < TotalEnemies()) {
            if (_waveKillCounter >= _currentKillToUpgrade) {
                // Reset before IncreaseWave, so that the next wave starts from zero by the time
                // the cleared event goes out.
                _waveKillCounter = 0;
                IncreaseWave();
            }
            UpdateBars();
            return;
        }
        if (states) states->CallVictory();
        UpdateBars();
        return;
    }
    // The star points listen here; taking the last one declares the defeat.
    EnemyEscaped.Raise();
    if (FeedbackEffects* feedback = FeedbackEffects::Instance()) feedback->StarPointLost();
    // The stage is read again because the event above may have ended the game. Without this, the
    // last enemy escaping with the last star point would bring a victory on top of the defeat.
    const bool lost = states && states->Stage() == LevelStages::Endgame;
    if (lost || _totalKillCounter < TotalEnemies()) {
        UpdateBars();
        return;
    }
    if (states) states->CallVictory();
    UpdateBars();
}

// The number and quota are updated before the state call at the end, so its listeners find the new
// wave in place. The pause set here is lifted in OnEnemiesWaveStart.
void WaveProgress::IncreaseWave() {
    _waveNumber += 1;
    _waveNumberText->SetText(_waveNumberPrefix + " " + std::to_string(_waveNumber));
    _currentKillToUpgrade = QuotaOfWave(_waveNumber);
    if (TimescaleManager* speed = TimescaleManager::Instance()) speed->Pause();
    GetEngine().Events().Emit("wave_cleared", {{"wave", _waveNumber}});
    if (GameStatesManager* states = GameStatesManager::Instance()) states->CallEnemiesWaveCleared();
}

void WaveProgress::UpdateBars() {
    if (_totalBarFilling) _totalBarFilling->Start();
    if (_waveBarFilling) _waveBarFilling->Start();
}

Routine WaveProgress::TotalBarFilling() {
    const int total = TotalEnemies();
    _totalText->SetText(std::to_string(_totalKillCounter) + "/" + std::to_string(total));
    // A total of zero shows a full bar instead of dividing by zero.
    const float final = total > 0 ? static_cast<float>(_totalKillCounter) / static_cast<float>(total) : 1.0f;
    co_await Fill(_totalLine.Get(), final, false);
}

Routine WaveProgress::WaveBarFilling() {
    const float final =
        static_cast<float>(_waveKillCounter) / static_cast<float>(std::max(1, _currentKillToUpgrade));
    co_await Fill(_waveLine.Get(), final, true);
}

// The time depends on the distance: going from 0.2 to 0.5 is 30 percent, so at 0.02 s per percent
// it takes 0.6 s. The total bar passes false because it may have to shrink: 10 of 20 is 0.5, but
// after five added enemies 10 of 25 is 0.4.
Routine WaveProgress::Fill(Image* line, float final, bool keepHigherFill) {
    const float start = line->FillAmount();
    // A wave bar just reset to zero keeps its fill: it is being hidden, the next wave clears it.
    if (keepHigherFill && final < start) co_return;
    const float duration = _barFillDurationPerPercent * (std::abs(final - start) / 0.01f);
    float elapsed = 0.0f;
    for (;;) {
        elapsed += GetEngine().Time().RealDelta();
        // With a duration of zero p is 1 at once, and the bar jumps to its end in the first pass
        // without waiting a frame.
        const float p = duration > 0.0f ? elapsed / duration : 1.0f;
        line->SetFillAmount(start + (final - start) * std::clamp(p, 0.0f, 1.0f));
        if (p >= 1.0f) {
            line->SetFillAmount(final);
            co_return;
        }
        co_await NextFrame{};
    }
}

void WaveProgress::OnEnemiesWaveStart() {
    if (TimescaleManager* speed = TimescaleManager::Instance()) speed->Unpause();
    // Emptied before UpdateBars, since Fill would otherwise keep the old wave's higher fill.
    _waveLine->SetFillAmount(0.0f);
    UpdateBars();
    _waveBarAppearer->Enable(0);
    // The total bar appears once and stays up between waves, while the wave bar is hidden and
    // shown for each one.
    if (!_firstWaveStarted) {
        _firstWaveStarted = true;
        _totalBarAppearer->Enable(0);
    }
}

void WaveProgress::OnEnemiesWaveCleared() {
    _waveBarAppearer->Disable(0);
    if (GameStatesManager* states = GameStatesManager::Instance()) states->CallTrapTypeSelectionStart();
}

// Progress is saved only here; a defeat hides the same bars and saves nothing.
void WaveProgress::OnVictory() {
    _waveBarAppearer->Disable(0);
    _totalBarAppearer->Disable(0);
    if (LevelManager* m = LevelManager::Instance()) m->SaveProgress();
}

void WaveProgress::OnDefeat() {
    _waveBarAppearer->Disable(0);
    _totalBarAppearer->Disable(0);
}

} // namespace tl
