/*
 * Opening and closing are two coroutines that replace each other: starting one first stops the
 * other, so their element calls do not mix. Each run starts all its elements in one go, waits for
 * the slowest and then invokes its callback list.
 */
#include "ui/MenuController.h"

#include <algorithm>

namespace tl {

void MenuController::Reflect(TypeBuilder<MenuController>& t) {
    t.Field("_generalEnableDelay", &MenuController::_generalEnableDelay)
        .Min(0)
        .Field("_menuElements", &MenuController::_menuElements)
        .Field("_enabled", &MenuController::_enabled)
        .Field("_disabled", &MenuController::_disabled)
        .Method("EnableMenu", &MenuController::EnableMenu)
        .Method("DisableMenu", &MenuController::DisableMenu);
}

void MenuController::Initialize() {
    _enabling = std::make_unique<CustomCoroutine<>>(*this, [this] { return Enabling(); });
    _disabling = std::make_unique<CustomCoroutine<>>(*this, [this] { return Disabling(); });
}

void MenuController::EnableMenu() {
    // Both coroutines are made together, so testing one is enough.
    if (!_enabling) Initialize();
    _disabling->Stop();
    _enabling->Start();
}

void MenuController::DisableMenu() {
    if (!_enabling) Initialize();
    _enabling->Stop();
    _disabling->Start();
}

std::optional<LoadProblem> MenuController::CheckLoaded() const {
    // Stops at the first faulty element and names it by index, as in
    // "_menuElements/2/_appearController".
    for (size_t i = 0; i < _menuElements.size(); ++i)
        if (auto problem = MenuElement::Check(_menuElements[i], *this, "_menuElements/" + std::to_string(i)))
            return problem;
    return std::nullopt;
}

Routine MenuController::Enabling() {
    co_await RealSeconds{_generalEnableDelay};
    float longest = 0.0f;
    for (const MenuElement& e : _menuElements) {
        e.Enable();
        // The waits overlap, so the longest counts, not the sum: elements taking 0.3 s and 0.5 s
        // with their delays give 0.5 s. An empty menu gives 0.
        longest = std::max(longest, e.GetAppearDuration());
    }
    co_await RealSeconds{longest};
    _enabled.Invoke();
}

Routine MenuController::Disabling() {
    co_await NextFrame{};
    float longest = 0.0f;
    for (const MenuElement& e : _menuElements) {
        e.Disable();
        longest = std::max(longest, e.GetDisappearDuration());
    }
    co_await RealSeconds{longest};
    _disabled.Invoke();
}

} // namespace tl
