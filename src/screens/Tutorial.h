#pragma once
// The guided first level: while the saved progress says the tutorial has not been passed, the
// tutorial opens the level's post selection itself and marks the tutorial passed at the first
// wave start. (The pointing hand over posts and cards joins with the posts and the card panel.)

#include "core/SceneInstance.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class Tutorial : public Component, public SceneInstance<Tutorial> {
public:
    using SceneInstance::Instance;

    void StopPointing() { _stopped = true; }

    static void Reflect(TypeBuilder<Tutorial>& t) { t.Method("StopPointing", &Tutorial::StopPointing); }

protected:
    void OnCreate() override { SetInstance(this); }
    void OnStart() override;
    void OnDestroy() override;

private:
    static bool GuidedLevel();
    void OnEnemiesWaveStart();

    bool _stopped = false;
};

} // namespace tl
