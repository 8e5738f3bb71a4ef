#pragma once
// The level's sounds and music: reads the sound bank into the audio service when the scene is
// created, plays the cue of each occasion the game reports, loops the level music and moves to
// the finish music when the level ends. It keeps the service's clock and game pause in step with
// the engine, so game sounds stop at game speed 0 while interface sounds go on.

#include "core/SceneInstance.h"
#include "platform/outside/Audio.h"
#include "platform/scene/AssetCache.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <string>
#include <vector>

namespace tl {

class PreferenceStore;

template <> struct EnumNames<SoundGroup> {
    static constexpr std::array<std::pair<const char*, SoundGroup>, 3> values{
        {{"Game", SoundGroup::Game}, {"Interface", SoundGroup::Interface}, {"Music", SoundGroup::Music}}};
};

struct SoundBankEntry {
    std::string Name;
    std::string File; // in the assets folder
    SoundGroup Group = SoundGroup::Game;
    int MaxVoices = 2;
    float MinGap = 0.05f;
    float Volume = 1.0f;

    static void Reflect(TypeBuilder<SoundBankEntry>& t);
};

struct SoundBank {
    std::vector<SoundBankEntry> Sounds;

    static void Reflect(TypeBuilder<SoundBank>& t);
};

// The occasions the game gives sound to; each plays the bank entry of the same name.
enum class SoundCue {
    Tap,
    KillPush,
    KillSlice,
    KillBurn,
    KillZap,
    Shredder,
    StarLost,
    CardOffer,
    CardPick,
    PostRise,
    TrapPlaced,
    Coin,
    CountUp,
    ShopBuy,
    Button,
    Victory,
    Defeat,
    Count
};
const char* SoundCueName(SoundCue cue);

class GameSounds : public Component, public SceneInstance<GameSounds> {
public:
    using SceneInstance::Instance;
    static constexpr const char* SOUND_PREFS_KEY = "SoundActivity";
    static constexpr const char* MUSIC_PREFS_KEY = "MusicActivity";

    void Play(SoundCue cue);
    // A bank entry by name (the attack sounds of the trap kinds, sounds bound in data).
    void Play(std::string_view name);
    // Plays the kill of a verb as the events record names it: push, slice, burn, zap.
    void PlayKill(std::string_view verb);

    // The sound and music switches as last saved (on when never saved), applied to the service.
    static void ApplySavedSwitches(const PreferenceStore& prefs);

    static void Reflect(TypeBuilder<GameSounds>& t);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void OnLevelEnd(SoundCue sting);
    void OnVictory() { OnLevelEnd(SoundCue::Victory); }
    void OnDefeat() { OnLevelEnd(SoundCue::Defeat); }

    AssetRef<SoundBank> _bank;
    std::string _levelMusic = "music_level";
    std::string _finishMusic = "music_finish";
    std::array<SoundId, size_t(SoundCue::Count)> _cues{};
    bool _subscribed = false;
};

} // namespace tl
