#include "ui/RegisterGameUiTypes.h"

#include "ui/AppearKinds.h"
#include "ui/HapticButton.h"
#include "ui/HapticManager.h"
#include "ui/MenuController.h"

namespace tl {

void RegisterGameUiTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<AppearController>("AppearController");
    r.Add<CanvasAlphaController, AppearController>("CanvasAlphaController");
    r.Add<GraphicAlphaController, AppearController>("GraphicAlphaController");
    r.Add<ScaleController, AppearController>("ScaleController");
    r.Add<SlideController, AppearController>("SlideController");
    r.Add<UIElement>("UIElement");
    r.Add<HapticManager>("HapticManager");
    r.Add<HapticButton>("HapticButton");
    r.Add<MenuController>("MenuController");
}

} // namespace tl
