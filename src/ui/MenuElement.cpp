#include "ui/MenuElement.h"

namespace tl {

void MenuElement::Reflect(TypeBuilder<MenuElement>& t) {
    t.Field("_appearDelay", &MenuElement::_appearDelay)
        .Min(0)
        .Field("_disappearDelay", &MenuElement::_disappearDelay)
        .Min(0)
        .Field("_appearController", &MenuElement::_appearController);
}

void MenuElement::Enable() const {
    if (AppearController* c = _appearController.Get()) c->Enable(_appearDelay);
}

void MenuElement::Disable() const {
    if (AppearController* c = _appearController.Get()) c->Disable(_disappearDelay);
}

float MenuElement::GetAppearDuration() const {
    const AppearController* c = _appearController.Get();
    return _appearDelay + (c ? c->AppearingDuration() : 0.0f);
}

float MenuElement::GetDisappearDuration() const {
    const AppearController* c = _appearController.Get();
    return _disappearDelay + (c ? c->DisappearingDuration() : 0.0f);
}

} // namespace tl
