/*
 * Passes the interface's calls on to the menus and the pause button, skipping a reference that is
 * not set. ShowPauseMenu and Resume mirror each other, switching the pause menu and its button
 * together. Neither touches game time: GamePause does that and calls these two itself.
 */
#include "screens/MenuManager.h"

#include "screens/EndgameMenu.h"
#include "screens/PauseButton.h"

namespace tl {

void MenuManager::Reflect(TypeBuilder<MenuManager>& t) {
    t.Field("_victoryMenu", &MenuManager::_victoryMenu)
        .Field("_defeatMenu", &MenuManager::_defeatMenu)
        .Field("_pauseMenu", &MenuManager::_pauseMenu)
        .Field("_pauseButton", &MenuManager::_pauseButton)
        .Method("ShowPauseMenu", &MenuManager::ShowPauseMenu)
        .Method("Resume", &MenuManager::Resume)
        .Method("SetReward", &MenuManager::SetReward)
        .Method("LoadLevel", &MenuManager::LoadLevel);
}

void MenuManager::OnStart() {
    if (EndgameMenu* m = _victoryMenu.Get()) m->Initialize();
    if (EndgameMenu* m = _defeatMenu.Get()) m->Initialize();
    if (MenuController* m = _pauseMenu.Get()) m->Initialize();
}

void MenuManager::ShowPauseMenu() {
    if (MenuController* m = _pauseMenu.Get()) m->EnableMenu();
    if (PauseButton* b = _pauseButton.Get()) b->Pause();
}

void MenuManager::Resume() {
    if (MenuController* m = _pauseMenu.Get()) m->DisableMenu();
    if (PauseButton* b = _pauseButton.Get()) b->Unpause();
}

// Both end menus get the amount, so it does not matter here which of them is going to be shown.
void MenuManager::SetReward(int reward) {
    if (EndgameMenu* m = _victoryMenu.Get()) m->SetReward(reward);
    if (EndgameMenu* m = _defeatMenu.Get()) m->SetReward(reward);
}

} // namespace tl
