#pragma once
// The pause button and the vibration toggle, which take each other's place while the pause menu
// is open.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class AppearController;

class PauseButton : public Component {
public:
    void Pause();
    void Unpause();

    static void Reflect(TypeBuilder<PauseButton>& t);

private:
    Ref<AppearController> _pauseButtonAppearer;
    Ref<AppearController> _hapticButtonAppearer;
};

} // namespace tl
