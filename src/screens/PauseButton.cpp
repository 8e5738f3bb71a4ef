/*
 * Keeps two controls in opposite states: Pause and Unpause each disable one appearer and enable
 * the other, with the same argument of 0. The references are checked separately, so if one is
 * unset the other control still switches.
 */
#include "screens/PauseButton.h"

#include "ui/AppearController.h"

namespace tl {

void PauseButton::Reflect(TypeBuilder<PauseButton>& t) {
    t.Field("_pauseButtonAppearer", &PauseButton::_pauseButtonAppearer)
        .Field("_hapticButtonAppearer", &PauseButton::_hapticButtonAppearer)
        .Method("Pause", &PauseButton::Pause)
        .Method("Unpause", &PauseButton::Unpause);
}

void PauseButton::Pause() {
    if (AppearController* a = _pauseButtonAppearer.Get()) a->Disable(0);
    if (AppearController* a = _hapticButtonAppearer.Get()) a->Enable(0);
}

void PauseButton::Unpause() {
    if (AppearController* a = _pauseButtonAppearer.Get()) a->Enable(0);
    if (AppearController* a = _hapticButtonAppearer.Get()) a->Disable(0);
}

} // namespace tl
