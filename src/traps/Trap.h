#pragma once
// The abstract trap model: one hidden Trap object per kind stands under every post, and placing a
// trap enables the chosen one. Enable scales the model up; when the scale-up has finished the
// appear controller calls OnTrapAppeared, where each kind starts its attack cycle. UpgradeSpeed
// turns a speed level into the kind's multiplier through its speed curve (its catalogue entry's).

#include "traps/MinMaxUpgradesPreset.h"
#include "traps/TrapInfo.h"

namespace tl {

class ScaleController;

class Trap : public TrapInfo {
public:
    // Placement flags read by the post.
    bool HidePostOnEnable() const { return _hidePostOnEnable; }
    bool RotatePostOnRails() const { return _rotatePostOnRails; }
    bool LowerPost() const { return _lowerPost; }
    float LowerPostDepth() const { return _lowerPostDepth; }
    bool IsFullyUpgraded() const { return _fullyUpgraded; }

    // Placement: Enable, then UpgradeSpeed in the same frame, then OnTrapAppeared once shown.
    virtual void Enable(bool fullyUpgraded);
    virtual void Disable();
    virtual void OnTrapAppeared() = 0;
    virtual void UpgradeSpeed(int upgradeLevel) = 0;
    // Damage is recorded by the posts but changes no trap; each kind only logs it.
    virtual void UpgradeDamage(int upgradeLevel);
    // The kind's speed curve, named by its catalogue entry; a flat curve (always 1) when none is.
    const MinMaxUpgradesPreset& SpeedPreset() const;

    static void Reflect(TypeBuilder<Trap>& t);

protected:
    // The kind's attack sound (its catalogue entry's, "attack_baseball_bat"), each time an attack
    // starts.
    void PlayAttackSound();

    bool _hidePostOnEnable = false;
    bool _rotatePostOnRails = false;
    bool _lowerPost = false;
    float _lowerPostDepth = 0.0f;
    Ref<ScaleController> _appearer;
    bool _fullyUpgraded = false;
};

} // namespace tl
