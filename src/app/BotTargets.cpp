#include "app/BotTargets.h"

#include "app/BotCardChoice.h"

#include "core/GameStatesManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/UiSystem.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/ICard.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"

#include <algorithm>

namespace tl {

namespace {
bool InStage(LevelStages stage) {
    const GameStatesManager* states = GameStatesManager::Instance();
    return states && states->Stage() == stage;
}
} // namespace

std::vector<glm::vec2> FreePostPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    if (!InStage(LevelStages::TrapPostSelection)) return points;
    Camera* camera = Camera::Main(engine.GetScene());
    TrapsManager* traps = engine.GetScene().FindFirst<TrapsManager>();
    if (!camera || !traps) return points;
    // With the trap already picked, only the posts that carry its kind will take it.
    const GameStatesManager* states = GameStatesManager::Instance();
    const CardsSelectorMenu* menu = engine.GetScene().FindFirst<CardsSelectorMenu>();
    const bool picked = states && states->FinalSelection() && menu;
    const bool anyFits =
        picked && std::any_of(traps->Posts().begin(), traps->Posts().end(), [&](const Ref<TrapPost>& r) {
            return r.Get() && r->Object().ActiveInHierarchy() && PostFits(*r, menu->SelectedTrapIndex());
        });
    for (const auto& ref : traps->Posts()) {
        const TrapPost* post = ref.Get();
        if (!post || post->EnabledTrap() || !post->Object().ActiveInHierarchy()) continue;
        if (anyFits && !PostFits(*post, menu->SelectedTrapIndex())) continue;
        const glm::vec3 screen = camera->WorldToScreenPoint(post->GetTransform().Position() + glm::vec3(0, 0.6f, 0));
        if (screen.z > 0.0f) points.emplace_back(screen.x, screen.y);
    }
    return points;
}

std::vector<glm::vec2> ShownCardPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    if (!InStage(LevelStages::TrapTypeSelection)) return points;
    CardsSelectorMenu* menu = engine.GetScene().FindFirst<CardsSelectorMenu>();
    if (!menu) return points;
    const UiSystem& ui = UiSystem::Of(engine.GetScene());
    CardChoiceContext context;
    context.traps = engine.GetScene().FindFirst<TrapsManager>();
    const GameStatesManager* states = GameStatesManager::Instance();
    if (context.traps && states && states->FinalSelection())
        context.selectedPost = context.traps->SelectedTrapPost();
    for (ICard* card : PreferredCards(menu->ShownCards(), context))
        if (const UiRect* rect = card->CardComponent().Object().Get<UiRect>())
            points.push_back(ui.WidgetCenterPixels(*rect));
    return points;
}

} // namespace tl
