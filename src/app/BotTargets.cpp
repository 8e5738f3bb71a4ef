#include "app/BotTargets.h"

#include "core/GameStatesManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiSystem.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/FinishMenu.h"
#include "screens/GamePause.h"
#include "screens/ICard.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"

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
    for (const auto& ref : traps->Posts()) {
        const TrapPost* post = ref.Get();
        if (!post || post->EnabledTrap() || !post->Object().ActiveInHierarchy()) continue;
        const glm::vec3 screen =
            camera->WorldToScreenPoint(post->GetTransform().Position() + glm::vec3(0, 0.6f, 0));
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
    for (ICard* card : menu->ShownCards())
        if (const UiRect* rect = card->CardComponent().Object().Get<UiRect>())
            points.push_back(ui.WidgetCenterPixels(*rect));
    return points;
}

std::vector<glm::vec2> FinishButtonPoints(Engine& engine) {
    std::vector<glm::vec2> points;
    if (!InStage(LevelStages::Endgame)) return points;
    const FinishMenu* menu = engine.GetScene().FindFirst<FinishMenu>();
    if (!menu) return points;
    if (const UiRect* button = menu->ButtonToPress())
        points.push_back(UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*button));
    return points;
}

namespace {
// The centre of the widget at `path` when it is shown and not animating, else nothing.
std::vector<glm::vec2> ShownWidget(Engine& engine, const char* path) {
    SceneObject* o = engine.GetScene().FindObject(path);
    if (!o || !o->ActiveInHierarchy()) return {};
    if (const AppearController* a = o->Get<AppearController>(); a && a->IsAnimating()) return {};
    const UiRect* rect = o->Get<UiRect>();
    if (!rect) return {};
    return {UiSystem::Of(engine.GetScene()).WidgetCenterPixels(*rect)};
}
} // namespace

std::vector<glm::vec2> BotPauseStep::operator()(Engine& engine) {
    GamePause* pause = GamePause::Instance();
    if (!pause) return {};
    if (_level.Get() != pause) { // a new level: pause once more
        _level = pause;
        _phase = Phase::Waiting;
        _since = -1.0;
    }
    const double now = engine.Time().RealTime();
    switch (_phase) {
    case Phase::Waiting: {
        if (!InStage(LevelStages::EnemiesWave)) {
            _since = -1.0;
            return {};
        }
        if (_since < 0.0) _since = now;
        if (pause->IsPaused()) { // paused by something else: count it
            _phase = Phase::Paused;
            _since = now;
            return {};
        }
        if (now - _since < WAVE_TIME_BEFORE_PAUSE) return {};
        return ShownWidget(engine, "Canvas/Menus/PauseButton");
    }
    case Phase::Paused:
        if (!pause->IsPaused()) {
            _phase = Phase::Done;
            return {};
        }
        if (now - _since < PAUSED_TIME) return {};
        return ShownWidget(engine, "Canvas/Menus/PauseMenu/Resume");
    case Phase::Done:
        break;
    }
    return {};
}

} // namespace tl
