/*
 * Drives one row of icons from game-state events and from two methods registered by name.
 * InitPostsCount has to run before IncreaseEnabledPostsIcons, because it collects the list that
 * the latter walks with _nextIndex. The visibility of the row is separate: it follows three
 * events, subscribed in OnStart and dropped in OnDestroy.
 */
#include "screens/PostStatusController.h"

#include "core/GameStatesManager.h"
#include "platform/scene/SceneObject.h"
#include "ui/AppearController.h"
#include "ui/Icon.h"

namespace tl {

void PostStatusController::Reflect(TypeBuilder<PostStatusController>& t) {
    t.Field("_appearer", &PostStatusController::_appearer)
        .Required()
        .Method("InitPostsCount", &PostStatusController::InitPostsCount)
        .Method("IncreaseEnabledPostsIcons", &PostStatusController::IncreaseEnabledPostsIcons);
}

void PostStatusController::OnStart() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->TrapTypeSelectionStart.Add(this, &PostStatusController::OnTrapTypeSelectionStart);
        states->Victory.Add(this, &PostStatusController::OnLevelEnd);
        states->Defeat.Add(this, &PostStatusController::OnLevelEnd);
    }
}

void PostStatusController::OnDestroy() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->TrapTypeSelectionStart.Remove(this, &PostStatusController::OnTrapTypeSelectionStart);
        states->Victory.Remove(this, &PostStatusController::OnLevelEnd);
        states->Defeat.Remove(this, &PostStatusController::OnLevelEnd);
    }
}

// Icons past count keep their authored state, and a count above the number found is cut short: 5
// posts with 4 icons switch on 4. _nextIndex is not reset here.
void PostStatusController::InitPostsCount(int count) {
    std::vector<Icon*> icons;
    _appearer->Object().FindAllInSubtree<Icon>(icons, true);
    _icons.assign(icons.begin(), icons.end());
    for (int i = 0; i < count && i < static_cast<int>(icons.size()); ++i)
        icons[static_cast<size_t>(i)]->Object().SetActive(true);
}

void PostStatusController::IncreaseEnabledPostsIcons() {
    // A trap is set only on a free post, so this runs at most once per post; a row authored
    // shorter than the level's posts simply stops filling.
    if (_nextIndex >= static_cast<int>(_icons.size())) return;
    // A null reference still uses up its index, so the later icons keep their places.
    if (Icon* icon = _icons[static_cast<size_t>(_nextIndex)].Get()) icon->EnableFullSprite(false);
    _nextIndex += 1;
}

void PostStatusController::OnTrapTypeSelectionStart() {
    // The flag is not set again, so later card offers leave the row as it is.
    if (!_firstEnabling) return;
    _appearer->Enable(0);
    _firstEnabling = false;
}

void PostStatusController::OnLevelEnd() {
    _appearer->Disable(0);
}

} // namespace tl
