#pragma once
// The game's one entry into the publisher services layer: the level-start and level-finish
// reports of the stage machine. For now the reports are written to the events record; the
// analytics service takes them over when the services layer is built.

#include "core/LevelStages.h"
#include "core/SceneInstance.h"
#include "platform/scene/Component.h"

namespace tl {

class SDKEvents : public Component, public SceneInstance<SDKEvents> {
public:
    using SceneInstance::Instance;

    void SendBeginLevelData();
    void SendFinishLevelData(LevelFinishedResult result);

protected:
    void OnCreate() override { SetInstance(this); }
};

} // namespace tl
