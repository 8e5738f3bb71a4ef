#pragma once
// One line of a staged menu: a widget's appear controller with the delays it gets when the menu
// opens and closes.

#include "platform/scene/TypeRegistry.h"
#include "ui/AppearController.h"

#include <optional>
#include <string>

namespace tl {

struct MenuElement {
    float _appearDelay = 0.0f;
    float _disappearDelay = 0.0f;
    Ref<AppearController> _appearController;

    void Enable() const;
    void Disable() const;
    float GetAppearDuration() const;
    float GetDisappearDuration() const;

    static void Reflect(TypeBuilder<MenuElement>& t);

    // For the owner's CheckLoaded: an element without its controller, reported at `field`.
    static std::optional<LoadProblem> Check(const MenuElement& element, const Component& owner,
                                            std::string field);
};

} // namespace tl
