/*
 * Registers both handlers by name next to two required controllers; each handler pairs one Disable
 * with one Enable, and the pairs must stay opposite so that one control gives way to the other.
 */
#include "screens/PauseButton.h"

#include "ui/AppearController.h"

namespace tl {

void PauseButton::Reflect(TypeBuilder<PauseButton>& t) {
    t.Field("_pauseButtonAppearer", &PauseButton::_pauseButtonAppearer)
        .Required()
        .Field("_hapticButtonAppearer", &PauseButton::_hapticButtonAppearer)
        .Required()
        .Method("Pause", &PauseButton::Pause)
        .Method("Unpause", &PauseButton::Unpause);
}

void PauseButton::Pause() {
    _pauseButtonAppearer->Disable(0);
    _hapticButtonAppearer->Enable(0);
}

void PauseButton::Unpause() {
    _pauseButtonAppearer->Enable(0);
    _hapticButtonAppearer->Disable(0);
}

} // namespace tl
