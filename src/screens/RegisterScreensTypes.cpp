#include "screens/RegisterScreensTypes.h"

#include "screens/FinishMenu.h"
#include "screens/MoneyPuller.h"
#include "screens/PullableMoney.h"
#include "screens/ShredderStars.h"
#include "screens/Tutorial.h"
#include "screens/WalletController.h"

namespace tl {

void RegisterScreensTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<Tutorial>("Tutorial");
    r.Add<FinishStar>("FinishStar");
    r.Add<ShredderStars>("ShredderStars");
    r.Add<FinishMenu>("FinishMenu");
    r.Add<WalletController>("WalletController");
    r.Add<PullableMoney>("PullableMoney");
    r.Add<MoneyPuller>("MoneyPuller");
}

} // namespace tl
