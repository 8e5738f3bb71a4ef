/*
 * Adds the appear controllers, the menu, and the sound and haptics components to the global type
 * registry under their names.
 */
#include "ui/RegisterGameUiTypes.h"

#include "ui/AppearKinds.h"
#include "ui/GameSounds.h"
#include "ui/HapticButton.h"
#include "ui/HapticManager.h"
#include "ui/MenuController.h"
#include "ui/SoundSwitch.h"

namespace tl {

void RegisterGameUiTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // The base goes in ahead of the four controllers that name it as their second template
    // argument; a new kind of appear controller takes the same form.
    r.Add<AppearController>("AppearController");
    r.Add<CanvasAlphaController, AppearController>("CanvasAlphaController");
    r.Add<GraphicAlphaController, AppearController>("GraphicAlphaController");
    r.Add<ScaleController, AppearController>("ScaleController");
    r.Add<SlideController, AppearController>("SlideController");
    r.Add<UIElement>("UIElement");
    r.Add<HapticManager>("HapticManager");
    r.Add<HapticButton>("HapticButton");
    r.Add<MenuController>("MenuController");
    r.Add<GameSounds>("GameSounds");
    r.Add<SoundSwitch>("SoundSwitch");
}

} // namespace tl
