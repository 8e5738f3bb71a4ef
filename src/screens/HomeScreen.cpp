/*
 * Carries a request to show the panel from one scene to the next. AskToShow raises a flag held in
 * a platform slot, outside the component, because the asking scene is left before this one starts.
 * OnStart takes the flag and opens the panel; Play closes it and loads the level.
 */
#include "screens/HomeScreen.h"

#include "core/LevelManager.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tl {

namespace {
struct HomeAsked {
    bool asked = false;
};

bool& HeldAsked() {
    return Platform::Current().Slot<HomeAsked>().asked;
}
} // namespace

void HomeScreen::AskToShow() {
    HeldAsked() = true;
}

bool HomeScreen::Asked() {
    return HeldAsked();
}

void HomeScreen::Reflect(TypeBuilder<HomeScreen>& t) {
    t.Field("_panel", &HomeScreen::_panel)
        .Required()
        .Field("_levelText", &HomeScreen::_levelText)
        .Required()
        .Method("Play", &HomeScreen::Play);
}

void HomeScreen::OnStart() {
    bool& asked = HeldAsked();
    if (!asked) return;
    // This is a reference into the slot, so the request itself is used up: a later start scene
    // stays closed unless asked again.
    asked = false;
    _shown = true;
    const int level = CurrentLevelNumber();
    _levelText->SetText("LEVEL " + std::to_string(level));
    _panel->SetActive(true);
    GetEngine().Events().Emit("home_shown", {{"level", level}});
}

void HomeScreen::Play() {
    if (!_shown) return;
    // Cleared first, so a second press does nothing.
    _shown = false;
    _panel->SetActive(false);
    GetEngine().Events().Emit("play", {{"level", CurrentLevelNumber()}});
    if (LevelManager* levels = LevelManager::Instance()) levels->LoadLevel();
}

} // namespace tl
