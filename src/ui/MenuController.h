#pragma once
// A staged menu: after a general delay its elements start appearing one after another, each after
// its own delay, and once the slowest has had time to finish the menu reports itself open.
// Closing runs the same way. Both run on real time, so a menu works while the game is paused.

#include "core/CustomCoroutine.h"
#include "platform/scene/CallbackList.h"
#include "ui/MenuElement.h"

#include <memory>
#include <vector>

namespace tl {

class MenuController : public Component {
public:
    // Called once by the menu's owner before the first EnableMenu or DisableMenu.
    void Initialize();
    void EnableMenu();
    void DisableMenu();
    bool IsOpening() const { return _enabling && _enabling->IsProcessing(); }

    static void Reflect(TypeBuilder<MenuController>& t);
    // Every element has its appear controller.
    std::optional<LoadProblem> CheckLoaded() const override;

private:
    Routine Enabling();
    Routine Disabling();

    float _generalEnableDelay = 0.0f;
    std::vector<MenuElement> _menuElements;
    CallbackList _enabled;
    CallbackList _disabled;

    std::unique_ptr<CustomCoroutine<>> _enabling;
    std::unique_ptr<CustomCoroutine<>> _disabling;
};

} // namespace tl
