/*
 * Plays haptic presets as rumble on a game controller. OpenFirst picks the first controller that
 * can rumble and gives it to the new object, which keeps it open until destruction. Vibrate looks
 * up a preset's two motor strengths and its duration and passes them to SDL.
 */
#include "app/SdlHaptics.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>

namespace tl {

std::unique_ptr<SdlHaptics> SdlHaptics::OpenFirst() {
    // On an error SDL returns a negative count, so the loop is skipped and the result is nullptr.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* controller = SDL_GameControllerOpen(i);
        if (!controller) continue;
        if (!SDL_GameControllerHasRumble(controller)) {
            SDL_GameControllerClose(controller);
            continue;
        }
        // The index i can shift as devices come and go; the instance id stays with this controller
        // while it is connected.
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        const char* name = SDL_GameControllerName(controller);
        Log::Info("haptics: rumble on {}", name ? name : "a controller");
        return std::unique_ptr<SdlHaptics>(new SdlHaptics(controller, id));
    }
    return nullptr;
}

SdlHaptics::~SdlHaptics() {
    SDL_GameControllerClose(_controller);
}

Rumble SdlHaptics::RumbleFor(HapticPreset preset) {
    // Taps are brief and light; outcomes last longer; failure is the heaviest.
    switch (preset) {
    case HapticPreset::None:
        return {};
    case HapticPreset::Selection:
        return {0.00f, 0.25f, 20};
    case HapticPreset::LightImpact:
        return {0.15f, 0.35f, 35};
    case HapticPreset::SoftImpact:
        return {0.35f, 0.15f, 60};
    case HapticPreset::RigidImpact:
        return {0.25f, 0.85f, 30};
    case HapticPreset::MediumImpact:
        return {0.45f, 0.55f, 50};
    case HapticPreset::HeavyImpact:
        return {0.85f, 0.75f, 70};
    case HapticPreset::Success:
        return {0.30f, 0.60f, 120};
    case HapticPreset::Warning:
        return {0.55f, 0.45f, 160};
    case HapticPreset::Failure:
        return {0.90f, 0.40f, 260};
    }
    return {};
}

void SdlHaptics::Vibrate(HapticPreset preset) {
    const Rumble r = RumbleFor(preset);
    // Strengths must lie in 0 to 1 to fit 16 bits: 0.25 becomes 16384 and 1.0 becomes 65535.
    const auto strength = [](float f) { return static_cast<Uint16>(f * 65535.0f + 0.5f); };
    // A new rumble replaces one still running, so presets do not add up.
    SDL_GameControllerRumble(_controller, strength(r.low), strength(r.high), r.milliseconds);
}

} // namespace tl
