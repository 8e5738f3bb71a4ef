#pragma once
// Haptics through a game controller's rumble motors: each preset is a short rumble whose
// strength and length follow how strong the preset is meant to feel. Window mode installs it
// when SDL finds a controller that can rumble.

#include "platform/outside/Haptics.h"

#include <cstdint>
#include <memory>

struct _SDL_GameController;

namespace tl {

struct Rumble {
    float low = 0.0f;  // the heavy, low-frequency motor, 0..1
    float high = 0.0f; // the light, high-frequency motor, 0..1
    uint32_t milliseconds = 0;
};

class SdlHaptics : public Haptics {
public:
    // The first attached controller that can rumble, or nullptr. The game-controller subsystem
    // must be initialised.
    static std::unique_ptr<SdlHaptics> OpenFirst();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    // SDL's id of the controller, to notice when it is unplugged.
    int32_t InstanceId() const { return _instanceId; }

    static Rumble RumbleFor(HapticPreset preset);

protected:
    void Vibrate(HapticPreset preset) override;

private:
    SdlHaptics(_SDL_GameController* controller, int32_t instanceId)
        : _controller(controller), _instanceId(instanceId) {}

    _SDL_GameController* _controller;
    int32_t _instanceId;
};

} // namespace tl
