/*
 * Passes a menu element's delays on to its appear controller, which does the waiting, and tells
 * the owner how long each direction takes. Check lets the owner report a missing controller at
 * load, before any of the other methods needs it.
 */
#include "ui/MenuElement.h"

#include "platform/scene/Check.h"

namespace tl {

void MenuElement::Reflect(TypeBuilder<MenuElement>& t) {
    t.Field("_appearDelay", &MenuElement::_appearDelay)
        .Min(0)
        .Field("_disappearDelay", &MenuElement::_disappearDelay)
        .Min(0)
        .Field("_appearController", &MenuElement::_appearController);
}

std::optional<LoadProblem> MenuElement::Check(const MenuElement& element, const Component& owner,
                                              std::string field) {
    if (element._appearController) return std::nullopt;
    // The problem is reported on the owning component, and `field` is the path of the element
    // within it.
    return LoadProblem{&owner, std::move(field) + "/_appearController",
                       "a reference that resolves (a menu element cannot appear without its controller)"};
}

// The owners check their elements when they load (Check above).
void MenuElement::Enable() const {
    AppearController* c = _appearController.Get();
    TL_CHECK(c, "a menu element's _appearController is not set");
    c->Enable(_appearDelay);
}

void MenuElement::Disable() const {
    AppearController* c = _appearController.Get();
    TL_CHECK(c, "a menu element's _appearController is not set");
    c->Disable(_disappearDelay);
}

float MenuElement::GetAppearDuration() const {
    const AppearController* c = _appearController.Get();
    // Without a controller the delay alone is returned, so the owner's wait still has a usable
    // length.
    TL_CHECK_RETURN(c, _appearDelay, "a menu element's _appearController is not set");
    // Counted from the Enable call: a delay of 0.2 s and an appearance of 0.3 s give 0.5 s.
    return _appearDelay + c->AppearingDuration();
}

float MenuElement::GetDisappearDuration() const {
    const AppearController* c = _appearController.Get();
    TL_CHECK_RETURN(c, _disappearDelay, "a menu element's _appearController is not set");
    return _disappearDelay + c->DisappearingDuration();
}

} // namespace tl
