/*
 * Turns level reports from the stage machine into an event record, an analytics call and a debug
 * line. Subscriptions are made in OnStart, and the manager found there is kept so that OnDestroy
 * can undo them; with no manager at that moment, nothing is subscribed.
 */
#include "services/SDKEvents.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/scene/Engine.h"
#include "services/VantrelIntegration.h"

#include <nlohmann/json.hpp>

namespace tl {

namespace {
// Indexed by the numeric value of LevelFinishedResult, so the order must follow that enum.
constexpr const char* RESULT_NAMES[] = {"win", "lose", "manual_restart"};
}

void SDKEvents::OnStart() {
    GameStatesManager* states = GameStatesManager::Instance();
    if (!states) return;
    _states = states;
    states->LevelStarted.Add(this, &SDKEvents::SendBeginLevelData);
    states->LevelWon.Add(this, [this] { SendFinishLevelData(LevelFinishedResult::win); });
    states->LevelLost.Add(this, [this] { SendFinishLevelData(LevelFinishedResult::lose); });
}

void SDKEvents::OnDestroy() {
    if (GameStatesManager* states = _states.Get()) {
        states->LevelStarted.Remove(this, &SDKEvents::SendBeginLevelData);
        // The win and lose handlers are lambdas, so they are removed by owner, not by method.
        states->LevelWon.RemoveAll(this);
        states->LevelLost.RemoveAll(this);
    }
}

void SDKEvents::SendBeginLevelData() {
    const int level = CurrentLevelNumber();
    GetEngine().Events().Emit("level_start", {{"level", level}});
    // The true asks for frame-rate sampling; the empty skin and type are left out of the event.
    VantrelIntegration::RaiseLevelStartEvent("level_" + std::to_string(level), true, "", "");
    Log::Debug("<color=yellow>Level started: {}</color>", level);
}

void SDKEvents::SendFinishLevelData(LevelFinishedResult result) {
    const int level = CurrentLevelNumber();
    const char* name = RESULT_NAMES[static_cast<int>(result)];
    GetEngine().Events().Emit("level_end", {{"level", level}, {"result", name}});
    VantrelIntegration::RaiseLevelFinishedEvent("level_" + std::to_string(level), result, "", "", "");
    Log::Debug("<color=yellow>Level finished: {}; Result: {};</color>", level, name);
}

} // namespace tl
