#include "services/SDKEvents.h"

#include "platform/scene/Engine.h"

namespace tl {

void SDKEvents::SendBeginLevelData() { GetEngine().Events().Emit("level_start"); }

void SDKEvents::SendFinishLevelData(LevelFinishedResult result) {
    static const char* const NAMES[] = {"win", "lose", "manual_restart"};
    GetEngine().Events().Emit("level_end", {{"result", NAMES[static_cast<int>(result)]}});
}

} // namespace tl
