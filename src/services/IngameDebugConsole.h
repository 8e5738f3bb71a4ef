#pragma once
// The in-game debug console made from its template: while it lives, the window draws the console
// (the backquote key shows and hides it).

#include "platform/outside/DebugConsole.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Component.h"

namespace tl {

class IngameDebugConsole : public Component {
protected:
    void OnCreate() override { Platform::Current().Console().SetEnabled(true); }
    void OnDestroy() override { Platform::Current().Console().SetEnabled(false); }
};

} // namespace tl
