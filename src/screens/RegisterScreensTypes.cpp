/*
 * Adds the screen components to the global type registry, each under a string equal to its class
 * name. The string is what a lookup by name has to match, so it must not change just because a
 * class is renamed. FinishStar, GameplayButtons and RetryButton have no include of their own name
 * and come in through the other headers.
 */
#include "screens/RegisterScreensTypes.h"

#include "screens/CampaignCompleteMenu.h"
#include "screens/EndgameMenu.h"
#include "screens/FinishMenu.h"
#include "screens/GamePause.h"
#include "screens/HomeScreen.h"
#include "screens/LevelNumberText.h"
#include "screens/MenuManager.h"
#include "screens/MoneyPuller.h"
#include "screens/PauseButton.h"
#include "screens/PostStatusController.h"
#include "screens/PullableMoney.h"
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
    r.Add<PullableMoney>("PullableMoney");
    r.Add<MoneyPuller>("MoneyPuller");
    r.Add<PostStatusController>("PostStatusController");
    r.Add<PauseButton>("PauseButton");
    // MenuController is given as the base type, the same form that lets TrapCard inherit the
    // fields of TrapInfo; it is not added by this function.
    r.Add<EndgameMenu, MenuController>("EndgameMenu");
    r.Add<MenuManager>("MenuManager");
    r.Add<GameplayButtons>("GameplayButtons");
    r.Add<RetryButton>("RetryButton");
    r.Add<GamePause>("GamePause");
    r.Add<LevelNumberText>("LevelNumberText");
    r.Add<HomeScreen>("HomeScreen");
    r.Add<CampaignCompleteMenu>("CampaignCompleteMenu");
}

} // namespace tl
