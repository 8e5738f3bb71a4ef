#pragma once
// One card of the card offer, as the selector sees it: a trap card or an upgrade card. Cards are
// components authored switched off under the card panel; the selector only switches them on,
// orders them and makes them clickable, and the card reports a click back to the selector.

#include <string>

namespace tl {

class CardsSelectorMenu;
class Component;

class ICard {
public:
    virtual ~ICard() = default;

    // Switches the card on as the first of its siblings (so the card picked last shows first).
    virtual void EnableCard() = 0;
    // Bound to the card's button; the button calls it only while interactable.
    virtual void OnCardClicked() = 0;
    virtual void SetInteractable(bool value) = 0;
    // Once, when the selector starts: `level` is the number of the level being played.
    virtual void Initialize(CardsSelectorMenu& selector, int level) = 0;

    // What the events record calls the card: the trap's or the upgrade's name.
    virtual std::string CardName() const = 0;
    virtual Component& CardComponent() = 0;
};

} // namespace tl
