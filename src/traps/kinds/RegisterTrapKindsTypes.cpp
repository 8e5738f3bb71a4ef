#include "traps/kinds/RegisterTrapKindsTypes.h"

#include "platform/scene/TypeRegistry.h"
#include "traps/kinds/BaseballBatAnimEvent.h"
#include "traps/kinds/BaseballBatTrap.h"
#include "traps/kinds/FlamethrowerAnimEvent.h"
#include "traps/kinds/FlamethrowerTrap.h"
#include "traps/kinds/LazerGunAnimEvent.h"
#include "traps/kinds/LazerGunTrap.h"

namespace tl {

void RegisterTrapKindsTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<BaseballBatTrap, Trap>("BaseballBatTrap");
    r.Add<FlamethrowerTrap, Trap>("FlamethrowerTrap");
    r.Add<LazerGunTrap, Trap>("LazerGunTrap");
    r.Add<BaseballBatAnimEvent>("BaseballBatAnimEvent");
    r.Add<FlamethrowerAnimEvent>("FlamethrowerAnimEvent");
    r.Add<LazerGunAnimEvent>("LazerGunAnimEvent");
}

} // namespace tl
