#pragma once
// The audio service: a bank of short sounds and music loops found by name, with an on/off switch
// for sounds and one for music. The window installs SDL2_mixer playback; headless runs and
// screenshots keep the silent default, and tests install a recording fake.
//
// The rules of what may play live here, in front of every implementation: a sound in the `Game`
// group waits out a game paused at speed 0 (it is dropped, and its running voices pause), while
// `Interface` sounds play in real time; each sound has a voice limit and a minimum gap, so a
// hundred kills in one frame start one voice, not a hundred.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tl {

enum class SoundGroup : uint8_t { Game, Interface, Music };

struct SoundInfo {
    std::string name;
    std::string file; // a full path; the implementation reads it when the sound is added
    SoundGroup group = SoundGroup::Game;
    int maxVoices = 2;    // voices of this sound that may sound at once
    float minGap = 0.05f; // real seconds between two starts of this sound
    float volume = 1.0f;  // 0..1
};

using SoundId = int;
constexpr SoundId NO_SOUND = -1;

class Audio {
public:
    virtual ~Audio() = default;

    // The bank. Adding a name already there keeps the first entry and returns its id.
    SoundId Add(const SoundInfo& info);
    SoundId Find(std::string_view name) const;
    const SoundInfo* Info(SoundId id) const;

    // Starts a voice of the sound unless a rule says no; true when one started.
    bool Play(SoundId id);
    // Loops a music entry (group Music) until another is asked for or StopMusic; with the music
    // switch off it is remembered and starts when the switch comes on.
    void PlayMusic(SoundId id);
    void StopMusic();
    SoundId WantedMusic() const { return _music; }

    // Switches.
    void SetSoundEnabled(bool on);
    bool SoundEnabled() const { return _soundOn; }
    void SetMusicEnabled(bool on);
    bool MusicEnabled() const { return _musicOn; }
    // Game speed 0: game sounds pause and new ones are dropped.
    void SetGamePaused(bool paused);
    bool GamePaused() const { return _gamePaused; }
    // The real time (seconds) the minimum gaps are measured in; the game advances it every frame.
    void SetTime(double realSeconds) { _now = realSeconds; }

    // A service that plays nothing.
    static std::unique_ptr<Audio> Silent();
    // Hands the bank, the switches and the wanted music from `old` to `next` (the old service
    // stops its music and goes first), and returns `next`.
    static std::unique_ptr<Audio> Replace(std::unique_ptr<Audio> old, std::unique_ptr<Audio> next);

protected:
    // Implementations: load the sound of a new entry; start one voice; count the voices of a
    // sound still sounding; pause or resume a group; play or stop a music loop.
    virtual void Load(SoundId id, const SoundInfo& info) = 0;
    virtual bool StartVoice(SoundId id, const SoundInfo& info) = 0;
    virtual int VoicesPlaying(SoundId id) const = 0;
    virtual void PauseGroup(SoundGroup group, bool paused) = 0;
    virtual void StartMusic(SoundId id, const SoundInfo& info) = 0;
    virtual void HaltMusic() = 0;
    // Silences every game and interface voice (the sound switch went off).
    virtual void HaltSounds() = 0;

private:
    struct Entry {
        SoundInfo info;
        double lastStart = -1e9;
    };
    void UpdateMusic();

    std::vector<Entry> _bank;
    SoundId _music = NO_SOUND;
    SoundId _musicPlaying = NO_SOUND;
    bool _soundOn = true;
    bool _musicOn = true;
    bool _gamePaused = false;
    double _now = 0.0;
};

// Remembers what would have sounded. A voice sounds until `EndVoices` is called.
class RecordingAudio : public Audio {
public:
    std::vector<std::string> played; // names, in order of starting
    std::string music;               // the loop sounding now, empty when none
    std::vector<std::string> loops;  // every loop started, in order
    std::vector<SoundId> voices;
    bool gamePaused = false;

    void EndVoices() { voices.clear(); }

protected:
    void Load(SoundId, const SoundInfo&) override {}
    bool StartVoice(SoundId id, const SoundInfo& info) override;
    int VoicesPlaying(SoundId id) const override;
    void PauseGroup(SoundGroup group, bool paused) override;
    void StartMusic(SoundId, const SoundInfo& info) override {
        music = info.name;
        loops.push_back(info.name);
    }
    void HaltMusic() override { music.clear(); }
    void HaltSounds() override { voices.clear(); }
};

} // namespace tl
