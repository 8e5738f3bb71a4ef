/*
 * Passes each click on to the bound callbacks, ignoring its details.
 */
#include "ui/TapCatcher.h"

namespace tl {

void TapCatcher::Reflect(TypeBuilder<TapCatcher>& t) {
    t.Field("_onTapped", &TapCatcher::_onTapped);
}

void TapCatcher::OnPointerClick(const PointerEvent&) {
    _onTapped.Invoke();
}

} // namespace tl
