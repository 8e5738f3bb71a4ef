#include "screens/RegisterCardTypes.h"

#include "screens/CardsSelectorMenu.h"
#include "screens/RowLayout.h"
#include "screens/TrapCard.h"
#include "screens/UpgradeCard.h"

namespace tl {

void RegisterCardTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    // The trap card inherits the catalogue fields; its base must be known first (a repeated
    // registration keeps the first one).
    r.Add<TrapInfo>("TrapInfo");
    r.Add<TrapCard, TrapInfo>("TrapCard");
    r.Add<UpgradeCard>("UpgradeCard");
    r.Add<CardsSelectorMenu>("CardsSelectorMenu");
    r.Add<RowLayout>("RowLayout");
}

} // namespace tl
