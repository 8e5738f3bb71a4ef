#pragma once
// The haptics service: plays named preset patterns and has one process-wide on/off switch.
// The desktop front end installs game-controller rumble; without one, nothing vibrates. Tests
// install a recording fake.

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

    // The service in use (never null).
    static Haptics& Current();
    static void Install(std::unique_ptr<Haptics> service);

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
