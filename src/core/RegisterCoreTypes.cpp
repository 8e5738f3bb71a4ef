/*
 * Adds the core components to the global registry under their class names. Scenes refer to
 * components by these strings, so changing one breaks scenes that still hold the old name.
 */
#include "core/RegisterCoreTypes.h"

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "core/SaveLoadManager.h"
#include "core/StartAndAwakeQueue.h"
#include "core/TimescaleManager.h"

namespace tl {

void RegisterCoreTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<GameStatesManager>("GameStatesManager");
    r.Add<SaveLoadManager>("SaveLoadManager");
    r.Add<LevelManager>("LevelManager");
    r.Add<TestLevelManager>("TestLevelManager");
    r.Add<TimescaleManager>("TimescaleManager");
    r.Add<StartAndAwakeQueue>("StartAndAwakeQueue");
    r.Add<DontDestroy>("DontDestroy");
}

} // namespace tl
