#pragma once
// The level's menus: the pause menu with its button, and the victory and defeat menus. The
// operations are for the interface's buttons.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class EndgameMenu;
class MenuController;
class PauseButton;

class MenuManager : public Component {
public:
    void ShowPauseMenu();
    void Resume();
    void SetReward(int reward);
    void LoadLevel() {}

    static void Reflect(TypeBuilder<MenuManager>& t);

protected:
    void OnStart() override;

private:
    Ref<EndgameMenu> _victoryMenu;
    Ref<EndgameMenu> _defeatMenu;
    Ref<MenuController> _pauseMenu;
    Ref<PauseButton> _pauseButton;
};

// Markers of the gameplay controls' parent and of a retry control; neither does anything.
class GameplayButtons : public Component {};
class RetryButton : public Component {
public:
    void ReloadLevel() {}
    static void Reflect(TypeBuilder<RetryButton>& t) { t.Method("ReloadLevel", &RetryButton::ReloadLevel); }
};

} // namespace tl
