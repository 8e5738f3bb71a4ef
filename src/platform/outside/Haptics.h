#pragma once
// The haptics service: plays named preset patterns and has one on/off switch. The platform
// holds the one in use: the desktop front end installs game-controller rumble; without one,
// nothing vibrates. Tests install a recording fake.

#include <memory>
#include <string>
#include <vector>

namespace tl {

enum class HapticPreset {
    None = 0,
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
    RigidImpact,
    SoftImpact
};

class Haptics {
public:
    virtual ~Haptics() = default;
    // Plays a preset unless the switch is off.
    void Play(HapticPreset preset) {
        if (_enabled && preset != HapticPreset::None) Vibrate(preset);
    }
    void SetEnabled(bool on) { _enabled = on; }
    bool Enabled() const { return _enabled; }

    // A service that vibrates nothing.
    static std::unique_ptr<Haptics> None();

protected:
    virtual void Vibrate(HapticPreset preset) = 0;

private:
    bool _enabled = true;
};

// Remembers what would have vibrated.
class RecordingHaptics : public Haptics {
public:
    std::vector<HapticPreset> played;

protected:
    void Vibrate(HapticPreset preset) override { played.push_back(preset); }
};

} // namespace tl
