#pragma once
// The game's one entry into the publisher services layer: it listens to the stage machine's
// level reports and turns them into the level-start and level-finish analytics events. Each
// report also goes to the events record.

#include "core/LevelStages.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"

namespace tl {

class GameStatesManager;

class SDKEvents : public Component, public SceneInstance<SDKEvents> {
public:
    using SceneInstance::Instance;

    void SendBeginLevelData();
    void SendFinishLevelData(LevelFinishedResult result);

protected:
    void OnCreate() override { SetInstance(this); }
    void OnStart() override;
    void OnDestroy() override;

private:
    Ref<GameStatesManager> _states;
};

} // namespace tl
