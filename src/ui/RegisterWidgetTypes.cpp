/*
 * Adds the small widgets to the global type registry, the same one that RegisterGameUiTypes fills,
 * so names must not clash between the two lists.
 */
#include "ui/RegisterWidgetTypes.h"

#include "ui/CurvedLine.h"
#include "ui/CurvedLinePoint.h"
#include "ui/CustomButton.h"
#include "ui/FPS_Counter.h"
#include "ui/GraphicFlickering.h"
#include "ui/Icon.h"
#include "ui/IdleScaler.h"
#include "ui/InteractableCollision.h"
#include "ui/OutlinedText.h"
#include "ui/RotateToCamera.h"
#include "ui/SafeArea.h"
#include "ui/TapCatcher.h"
#include "ui/UIRotator.h"

namespace tl {

void RegisterWidgetTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // Each string repeats its class name. A new widget needs both its include above and a line
    // here, and renaming a class does not change the string by itself.
    r.Add<CustomButton>("CustomButton");
    r.Add<Icon>("Icon");
    r.Add<TapCatcher>("TapCatcher");
    r.Add<OutlinedText>("OutlinedText");
    r.Add<GraphicFlickering>("GraphicFlickering");
    r.Add<IdleScaler>("IdleScaler");
    r.Add<UIRotator>("UIRotator");
    r.Add<RotateToCamera>("RotateToCamera");
    r.Add<CurvedLine>("CurvedLine");
    r.Add<CurvedLinePoint>("CurvedLinePoint");
    r.Add<SafeArea>("SafeArea");
    r.Add<FPS_Counter>("FPS_Counter");
    r.Add<InteractableCollision>("InteractableCollision");
}

} // namespace tl
