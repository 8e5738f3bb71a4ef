#include "screens/RegisterScreensTypes.h"

#include "screens/FinishMenu.h"
#include "screens/ShopCard.h"
#include "screens/ShopMenu.h"
#include "screens/ShredderStars.h"
#include "screens/SwipeSelector.h"
#include "screens/Tutorial.h"
#include "screens/TutorialHand.h"
#include "screens/WalletController.h"

namespace tl {

void RegisterScreensTypes() {
    TypeRegistry& r = TypeRegistry::Global();
    r.Add<Tutorial>("Tutorial");
    r.Add<TutorialHand>("TutorialHand");
    r.Add<SwipeSelector>("SwipeSelector");
    r.Add<ShopCard>("ShopCard");
    r.Add<ShopMenu>("ShopMenu");
    r.Add<FinishStar>("FinishStar");
    r.Add<ShredderStars>("ShredderStars");
    r.Add<FinishMenu>("FinishMenu");
    r.Add<WalletController>("WalletController");
}

} // namespace tl
