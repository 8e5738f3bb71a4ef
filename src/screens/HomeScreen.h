#pragma once
// The start scene's home panel: the way back from a level's pause menu. On a first start the
// start scene goes straight on to the saved level and the panel stays hidden; after the pause
// menu's Home it shows the level reached and waits for PLAY.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class SceneObject;
class Text;

class HomeScreen : public Component {
public:
    // The next start scene of this run shows the panel instead of going on to the level (asked on
    // leaving a level for home).
    static void AskToShow();
    static bool Asked();

    void Play();
    bool Shown() const { return _shown; }

    static void Reflect(TypeBuilder<HomeScreen>& t);

protected:
    void OnStart() override;

private:
    Ref<SceneObject> _panel;
    Ref<Text> _levelText;
    bool _shown = false;
};

} // namespace tl
