#include "screens/FinishMenu.h"

#include "core/GameStatesManager.h"
#include "platform/scene/Scene.h"
#include "screens/ShredderStars.h"

namespace tl {

void FinishMenu::OnStart() {
    _shredderStars = GetScene().FindFirst<ShredderStars>(true);
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Add(this, &FinishMenu::OnEnemiesWaveStart);
        states->Victory.Add(this, &FinishMenu::OnLevelEnd);
        states->Defeat.Add(this, &FinishMenu::OnLevelEnd);
    }
    if (_levelsPreset && _shredderStars) _shredderStars->Initialize(CurrentLevelData(*_levelsPreset));
}

void FinishMenu::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->EnemiesWaveStart.Remove(this, &FinishMenu::OnEnemiesWaveStart);
        states->Victory.Remove(this, &FinishMenu::OnLevelEnd);
        states->Defeat.Remove(this, &FinishMenu::OnLevelEnd);
    }
}

void FinishMenu::OnEnemiesWaveStart() {
    if (_starsEnabled) return;
    _starsEnabled = true;
    if (ShredderStars* s = _shredderStars.Get()) s->Enable(0);
}

void FinishMenu::OnLevelEnd() {
    if (ShredderStars* s = _shredderStars.Get()) s->Disable(0);
}

ShredderStars* FinishMenu::Stars() const { return _shredderStars.Get(); }

bool FinishMenu::HasHP() const {
    const ShredderStars* s = _shredderStars.Get();
    return s && (s->Star1HP > 0 || s->Star2HP > 0 || s->Star3HP > 0);
}

void FinishMenu::DealDamage() {
    if (ShredderStars* s = _shredderStars.Get()) {
        if (s->Star1HP >= 1) {
            s->Star1HP -= 1;
            if (s->Star1()) s->Star1()->UpdateFilling(s->Star1HP, false);
        } else if (s->Star2HP >= 1) {
            s->Star2HP -= 1;
            if (s->Star2()) s->Star2()->UpdateFilling(s->Star2HP, false);
        } else if (s->Star3HP >= 1) {
            s->Star3HP -= 1;
            if (s->Star3()) s->Star3()->UpdateFilling(s->Star3HP, false);
        }
    }
    if (!HasHP())
        if (GameStatesManager* states = GameStatesManager::Instance()) states->CallDefeat();
}

} // namespace tl
