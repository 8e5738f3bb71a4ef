#pragma once
// What one run of the game has of the world around it: the audio and haptics services, the
// debug console, the device record, the link opener and the outside services' slots, plus typed
// slots for anything else a run keeps for its whole length (the physics settings, the game's own
// service state). Each front end makes one before its engine and keeps it until the engine has
// gone; tests make their own. Two runs in one process share nothing through it.
//
// A platform installs itself when it is made and uninstalls itself when it goes, as the engine
// does: `Current` is the most recently made live one, and the one made before it comes back
// when it goes (in whatever order platforms go).

#include "platform/outside/Audio.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/DeviceInfo.h"
#include "platform/outside/Haptics.h"
#include "platform/outside/LinkOpener.h"
#include "platform/outside/OutsideServices.h"

#include <memory>
#include <vector>

namespace tl {

namespace detail {
// One address per slot type, the slot's key.
template <class T> inline constexpr char PLATFORM_SLOT_KEY = 0;
} // namespace detail

class Platform {
public:
    Platform();
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    // The installed platform. Asking when none is installed is a fault in the program: it is
    // logged and the process stops, rather than state going to a platform nobody owns.
    static Platform& Current();
    // The installed platform, or nullptr.
    static Platform* Installed();

    // Audio (never null): silent until a front end installs playback. Installing moves the bank
    // and the switches to the new service; nullptr goes back to silence.
    Audio& GetAudio() { return *_audio; }
    void InstallAudio(std::unique_ptr<Audio> service);

    // Haptics (never null): nothing vibrates until a front end installs a device. The on/off
    // switch moves to the new service; nullptr goes back to none.
    Haptics& GetHaptics() { return *_haptics; }
    void InstallHaptics(std::unique_ptr<Haptics> service);

    DebugConsole& Console() { return _console; }
    // The device record, with the system's values read on first use.
    DeviceInfo& Device();
    LinkOpener& Links() { return _links; }
    OutsideServices& Services() { return _services; }

    // The slot of type T, made (value-initialised) on first use and kept until the platform
    // goes; slots go in the reverse order of their making.
    template <class T> T& Slot() {
        const void* key = &detail::PLATFORM_SLOT_KEY<T>;
        if (void* found = Find(key)) return *static_cast<T*>(found);
        T* made = new T();
        Keep(key, made, [](void* p) { delete static_cast<T*>(p); });
        return *made;
    }

private:
    struct Held {
        const void* key;
        void* value;
        void (*destroy)(void*);
    };
    void* Find(const void* key) const;
    void Keep(const void* key, void* value, void (*destroy)(void*));

    std::unique_ptr<Audio> _audio;
    std::unique_ptr<Haptics> _haptics;
    DebugConsole _console;
    std::unique_ptr<DeviceInfo> _device;
    LinkOpener _links;
    OutsideServices _services;
    std::vector<Held> _slots;
    Platform* _previous = nullptr; // the one installed before this, while this is live
};

} // namespace tl
