#pragma once
// What the trap placement reads of the card offer: the trap and the upgrade picked last. The card
// selector (a screen, above the traps) implements it; TrapsManager finds it in the scene.

#include "traps/UpgradeType.h"

namespace tl {

class TrapsSelection {
public:
    virtual ~TrapsSelection() = default;

    virtual int SelectedTrapIndex() const = 0;
    // The picked trap card is in its fully upgraded state (shop level reached the star count).
    virtual bool SelectedTrapFullyUpgraded() const = 0;
    virtual UpgradeType SelectedUpgradeType() const = 0;
    virtual int SelectedUpgradeLevel() const = 0;
};

} // namespace tl
