#include "screens/RegisterCardTypes.h"

#include "screens/CardsSelectorMenu.h"
#include "screens/RowLayout.h"
#include "screens/TrapCard.h"
#include "screens/UpgradeCard.h"

namespace tl {

void RegisterCardTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // The trap card inherits the catalogue fields of TrapInfo, which the traps register first.
    r.Add<TrapCard, TrapInfo>("TrapCard");
    r.Add<UpgradeCard>("UpgradeCard");
    r.Add<CardsSelectorMenu>("CardsSelectorMenu");
    r.Add<RowLayout>("RowLayout");
}

} // namespace tl
