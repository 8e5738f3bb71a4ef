#pragma once
// The in-game debug console made from its template: while it lives, the window draws the console
// (the backquote key shows and hides it).

#include "platform/outside/DebugConsole.h"
#include "platform/scene/Component.h"

namespace tl {

class IngameDebugConsole : public Component {
protected:
    void OnCreate() override { DebugConsole::Current().SetEnabled(true); }
    void OnDestroy() override { DebugConsole::Current().SetEnabled(false); }
};

} // namespace tl
