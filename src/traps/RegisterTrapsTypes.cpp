/*
 * Adds the trap components to the global type registry under their own class names. Types with a
 * registered base name it as the second template argument, and each such base is added before the
 * types that name it.
 */
#include "traps/RegisterTrapsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "traps/BezierCurve.h"
#include "traps/BezierPoint.h"
#include "traps/Burner.h"
#include "traps/HitHandler.h"
#include "traps/Hitter.h"
#include "traps/LazerBurner.h"
#include "traps/PostPulsator.h"
#include "traps/Slicer.h"
#include "traps/Trap.h"
#include "traps/TrapInfo.h"
#include "traps/TrapPost.h"
#include "traps/TrapPostRails.h"
#include "traps/TrapsManager.h"
#include "traps/UpgradesTester.h"

namespace tl {

void RegisterTrapsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<TrapInfo>("TrapInfo");
    r.Add<Trap, TrapInfo>("Trap");
    r.Add<UpgradesTester>("UpgradesTester");
    r.Add<PostPulsator>("PostPulsator");
    r.Add<TrapPost>("TrapPost");
    r.Add<TrapsManager>("TrapsManager");
    r.Add<HitHandler>("HitHandler");
    r.Add<Hitter, HitHandler>("Hitter");
    r.Add<Slicer, HitHandler>("Slicer");
    r.Add<Burner, HitHandler>("Burner");
    // LazerBurner derives straight from Component, so it names no HitHandler base as Burner does.
    r.Add<LazerBurner>("LazerBurner");
    r.Add<BezierPoint>("BezierPoint");
    r.Add<BezierCurve>("BezierCurve");
    r.Add<TrapPostRails>("TrapPostRails");
}

} // namespace tl
