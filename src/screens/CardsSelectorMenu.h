#pragma once
// The card offer of a level. Before the first wave and after every cleared wave it builds an
// offer at random from the cards allowed at that moment (trap kinds not yet used while a post is
// free, upgrades after the first offer), fades the card panel in, records the pick for the trap
// placement and moves the level on: to the post selection, to the wave with the trap set on the
// post tapped before, or to the wave after an upgrade. It also hands the shop's trap upgrade
// levels to the trap cards. Every card is authored under it; it never creates or destroys one.
// The cards of an offer take presses only once the panel has appeared and a short while has
// passed, so a tap meant for the ground as a wave ends never picks a card nobody saw.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "traps/TrapsSelection.h"
#include "traps/UpgradeType.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tl {

class AppearController;
class GameStatesManager;
class GroupOpacity;
class ICard;
class SpawnersManager;
class TrapCard;
class TrapsManager;
class UpgradesTester;

class CardsSelectorMenu : public Component, public TrapsSelection {
public:
    CardsSelectorMenu();
    ~CardsSelectorMenu() override;

    // The pick, read by the trap placement.
    TrapCard* SelectedTrap() const;
    int SelectedTrapIndex() const override { return _selectedTrapIndex; }
    bool SelectedTrapFullyUpgraded() const override;
    UpgradeType SelectedUpgradeType() const override { return _selectedUpgradeType; }
    int SelectedUpgradeLevel() const override { return _selectedUpgradeLevel; }

    // Builds and shows a new offer; the handler of the stage machine's TrapTypeSelectionStart.
    void Enable();
    // Ends the offer: its cards turn inert and the panel hides.
    void Disable();
    // Called by the cards when clicked; `index` is the trap's catalogue index or the new level.
    void ApplySelectedTrap(int index, TrapCard& trap);
    void ApplySelectedUpgrade(UpgradeType upgradeType, int index);
    // Applies an upgrade level without an offer and without starting a wave.
    void ApplyTestUpgrade(UpgradeType upgradeType, int upgradeLevel);
    // The shop's upgrade level of every trap kind, in catalogue order, as the shop closes.
    void InitUpgrades(const std::vector<int>& shopUpgradeLevels);

    // The cards of the current offer, in the order they are shown (empty between offers).
    std::vector<ICard*> ShownCards() const;
    // Every card under the selector, in hierarchy order (known once the selector has started).
    std::vector<ICard*> Cards() const;
    // Whether the shown cards take presses yet (false between offers).
    bool PicksOpen() const { return _picksOpen; }
    float AlphaDelay() const { return _alphaDelay; }

    // The least time between an offer opening and its cards taking presses, seconds of real time.
    static constexpr double PICK_GUARD_SECONDS = 0.4;
    float AlphaDuration() const { return _alphaDuration; }

    static void Reflect(TypeBuilder<CardsSelectorMenu>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override; // opens the offer's cards to presses
    void OnDestroy() override;

private:
    // Why the authored cards could never make an offer, or nothing if they can.
    std::optional<std::string> CheckCards() const;
    Routine Starting();
    Routine Appearing(float finalAlpha, float duration, float delay);
    void Offer(ICard& card);
    void Reject(const std::string& why);
    void Unsubscribe(GameStatesManager& states);
    void CloseAtLevelEnd();
    TrapsManager* Traps();
    SpawnersManager* Spawners();
    static std::vector<ICard*> Live(const std::vector<Ref<Component>>& cards);

    Ref<AppearController> _panelAppearer;
    Ref<GroupOpacity> _panelCG;
    Ref<UpgradesTester> _upgradeTester; // optional: only a test level sets upgrades at its start
    int _cardsPoolSize = 3;
    float _delayRatio = 0.5f;
    EasingCurve _alphaCurve;

    float _alphaDelay = 0.0f;
    float _alphaDuration = 0.0f;
    std::vector<Ref<Component>> _cards;     // the cards, as their components
    std::vector<Ref<Component>> _cardsPool; // the current offer, in pick order
    Ref<GameStatesManager> _statesManager;
    Ref<TrapsManager> _trapsManager;
    Ref<SpawnersManager> _spawnersManager;
    std::unique_ptr<CustomCoroutine<float, float, float>> _appearing;
    bool _firstSelection = true;
    bool _subscribed = false;
    double _offeredAt = 0.0; // real time of the last offer
    bool _picksOpen = false;

    Ref<TrapCard> _selectedTrap;
    int _selectedTrapIndex = 0;
    int _selectedUpgradeLevel = 0;
    UpgradeType _selectedUpgradeType = UpgradeType::Size;
};

} // namespace tl
