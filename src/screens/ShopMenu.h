#pragma once
// The shop shown over a level at its start (never in the guided first level): one card per trap
// kind of the catalogue on a carousel, and the wallet. It builds the cards from the catalogue and
// the saved upgrade levels, saves every purchase and the carousel's position, and on closing hands
// the upgrade levels to the card offer and lets the post hint start.

#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/TrapsDataPreset.h"

#include <vector>

namespace tl {

class CardsSelectorMenu;
class GameStatesManager;
class SceneObject;
class ShopCard;
class SwipeSelector;
class TapCatcher;
class WalletController;
struct JsonGeneralData;

class ShopMenu : public Component {
public:
    ShopMenu();
    ~ShopMenu() override;

    void UpdateCardsButtons();
    void SaveUpgrades();
    // Closes the shop (bound to its tap area); a closed shop stays closed for the level.
    void Hide();

    bool IsHidden() const { return _hidden; }
    int Purchases() const { return _purchases; }
    void CountPurchase() { ++_purchases; }
    std::vector<ShopCard*> ShopCards() const;
    SwipeSelector* Selector() const;
    TapCatcher* TapArea() const;

    // The saved upgrade level of each of `count` trap kinds: a list saved for a smaller catalogue
    // is padded with zeros, one saved for a bigger one is cut, a missing one is all zeros.
    static std::vector<int> UpgradeLevelsFor(const JsonGeneralData& data, int count);

    static void Reflect(TypeBuilder<ShopMenu>& t);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void BuildCards();
    void OnTrapTypeSelectionStart();
    void OnElementSelected(int index, bool alreadySelected);
    std::vector<int> CardLevels() const;

    Ref<SwipeSelector> _swipeSelector;
    Ref<WalletController> _wallet;
    Ref<CardsSelectorMenu> _cardsSelector;
    AssetRef<TrapsDataPreset> _preset;
    Ref<ShopCard> _template;
    Ref<SceneObject> _contentParent;
    Ref<TapCatcher> _tapCatcher;

    std::vector<Ref<ShopCard>> _shopCards;
    bool _hidden = false;
    int _purchases = 0;
    Ref<GameStatesManager> _states;
    bool _subscribed = false;
};

} // namespace tl
