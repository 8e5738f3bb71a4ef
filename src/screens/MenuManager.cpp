/*
 * Passes calls on to the menus it holds, once OnStart has initialized them. ShowPauseMenu and
 * Resume change the pause menu and its button together, so the two stay in step. Game time is not
 * touched here: GamePause stops and restores it around its own calls.
 */
#include "screens/MenuManager.h"

#include "screens/EndgameMenu.h"
#include "screens/PauseButton.h"

namespace tl {

void MenuManager::Reflect(TypeBuilder<MenuManager>& t) {
    t.Field("_victoryMenu", &MenuManager::_victoryMenu)
        .Required()
        .Field("_defeatMenu", &MenuManager::_defeatMenu)
        .Required()
        .Field("_pauseMenu", &MenuManager::_pauseMenu)
        .Required()
        .Field("_pauseButton", &MenuManager::_pauseButton)
        .Required()
        .Method("ShowPauseMenu", &MenuManager::ShowPauseMenu)
        .Method("Resume", &MenuManager::Resume)
        .Method("SetReward", &MenuManager::SetReward)
        .Method("LoadLevel", &MenuManager::LoadLevel);
}

void MenuManager::OnStart() {
    _victoryMenu->Initialize();
    _defeatMenu->Initialize();
    _pauseMenu->Initialize();
}

void MenuManager::ShowPauseMenu() {
    _pauseMenu->EnableMenu();
    _pauseButton->Pause();
}

void MenuManager::Resume() {
    _pauseMenu->DisableMenu();
    _pauseButton->Unpause();
}

// Both end menus get the amount, so it is set whichever of them is shown.
void MenuManager::SetReward(int reward) {
    _victoryMenu->SetReward(reward);
    _defeatMenu->SetReward(reward);
}

} // namespace tl
