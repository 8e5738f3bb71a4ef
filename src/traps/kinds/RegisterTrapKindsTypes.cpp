/*
 * Adds the trap kinds, their animation relays, their helper components and their pools to the
 * global type registry, each under a string equal to its C++ type name. Where a base type matters
 * to the registry, it is passed as the second template argument. A new kind needs its own line
 * here as well as its Reflect method.
 */
#include "traps/kinds/RegisterTrapKindsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "traps/kinds/BaseballBatAnimEvent.h"
#include "traps/kinds/BaseballBatTrap.h"
#include "traps/kinds/BubbleGunDoubleAnimEvent.h"
#include "traps/kinds/BubbleGunSingleAnimEvent.h"
#include "traps/kinds/BubbleGunTrap.h"
#include "traps/kinds/BubbleProjectile.h"
#include "traps/kinds/FlamethrowerAnimEvent.h"
#include "traps/kinds/FlamethrowerTrap.h"
#include "traps/kinds/GloveTrap.h"
#include "traps/kinds/HammerTrap.h"
#include "traps/kinds/LazerGunAnimEvent.h"
#include "traps/kinds/LazerGunTrap.h"
#include "traps/kinds/LazersController.h"
#include "traps/kinds/LightningEffectController.h"
#include "traps/kinds/PooAnimEvent.h"
#include "traps/kinds/PooTrap.h"
#include "traps/kinds/SawTrap.h"
#include "traps/kinds/SupermanTrap.h"
#include "traps/kinds/TeslaDischargeController.h"
#include "traps/kinds/TeslaTrap.h"
#include "traps/kinds/TrapPools.h"

namespace tl {

void RegisterTrapKindsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<BaseballBatTrap, Trap>("BaseballBatTrap");
    r.Add<FlamethrowerTrap, Trap>("FlamethrowerTrap");
    r.Add<LazerGunTrap, Trap>("LazerGunTrap");
    r.Add<BubbleGunTrap, Trap>("BubbleGunTrap");
    r.Add<PooTrap, Trap>("PooTrap");
    r.Add<GloveTrap, Trap>("GloveTrap");
    r.Add<HammerTrap, Trap>("HammerTrap");
    r.Add<SawTrap, Trap>("SawTrap");
    r.Add<TeslaTrap, Trap>("TeslaTrap");
    r.Add<SupermanTrap, Trap>("SupermanTrap");
    // The relays are added without a base argument, although PooAnimEvent, for one, derives from
    // TrapRelay<PooTrap>; the registry is not told of that link here.
    r.Add<BaseballBatAnimEvent>("BaseballBatAnimEvent");
    r.Add<FlamethrowerAnimEvent>("FlamethrowerAnimEvent");
    r.Add<LazerGunAnimEvent>("LazerGunAnimEvent");
    r.Add<BubbleGunSingleAnimEvent>("BubbleGunSingleAnimEvent");
    r.Add<BubbleGunDoubleAnimEvent>("BubbleGunDoubleAnimEvent");
    r.Add<PooAnimEvent>("PooAnimEvent");
    r.Add<BubbleProjectile, HitHandler>("BubbleProjectile");
    r.Add<TeslaDischargeController>("TeslaDischargeController");
    r.Add<LightningEffectController>("LightningEffectController");
    r.Add<LazersController>("LazersController");
    // Each instantiation of the pool template is a separate C++ type, so each has its own entry,
    // with the template argument spelled out in the name.
    r.Add<ObjectsPool<BubbleProjectile>>("ObjectsPool<BubbleProjectile>");
    r.Add<ObjectsPool<LightningEffectController>>("ObjectsPool<LightningEffectController>");
    // These name as their base the instantiations added just above. TrapPools casts to these
    // derived pool types when it takes an object.
    r.Add<BubbleProjectilePool, ObjectsPool<BubbleProjectile>>("BubbleProjectilePool");
    r.Add<LightningEffectPool, ObjectsPool<LightningEffectController>>("LightningEffectPool");
}

} // namespace tl
