#pragma once
// The audio service through SDL2_mixer: sounds are decoded whole when added, each voice takes a
// free mixer channel of its group (game or interface), and music loops stream from their files.
// Window mode installs it; with no audio device the game stays silent.

#include "platform/outside/Audio.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace tl {

// The master bus's limiter, run on the mixed output before it reaches the device. Every voice and
// the music are mixed with HEADROOM, so even several loud sounds at once do not saturate the
// mixer's 16-bit sum; the limiter then gives the level back (MAKEUP) and holds the peaks under
// CEILING: the gain drops at once to what a peak allows and recovers over RELEASE_SECONDS. All
// channels share one gain, so the stereo image stays. No allocation: it works in place.
class MasterLimiter {
public:
    static constexpr float HEADROOM = 0.25f; // 12 dB
    static constexpr float MAKEUP = 1.0f / HEADROOM;
    static constexpr float CEILING = 0.89f; // of full scale, about -1 dB
    static constexpr float RELEASE_SECONDS = 0.1f;

    MasterLimiter(int sampleRate, int channels);
    // `frames` frames of `channels` interleaved 16-bit samples, rewritten in place.
    void Process(int16_t* samples, int frames);
    float Gain() const { return _gain; }
    int Channels() const { return _channels; }

private:
    int _channels = 2;
    float _release = 0.0f; // share of the way back to unity gain per frame
    float _gain = 1.0f;
};

class MixerAudio : public Audio {
public:
    static constexpr int GAME_CHANNELS = 24;
    static constexpr int INTERFACE_CHANNELS = 8;

    // Opens the audio device (SDL's audio subsystem is started here); nullptr with the reason.
    static std::unique_ptr<MixerAudio> Open(std::string* error);
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

protected:
    void Load(SoundId id, const SoundInfo& info) override;
    bool StartVoice(SoundId id, const SoundInfo& info) override;
    int VoicesPlaying(SoundId id) const override;
    void PauseGroup(SoundGroup group, bool paused) override;
    void StartMusic(SoundId id, const SoundInfo& info) override;
    void HaltMusic() override;
    void HaltSounds() override;

private:
    static constexpr int CHANNELS = GAME_CHANNELS + INTERFACE_CHANNELS;
    MixerAudio() = default;

    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        Mix_Music* music = nullptr;
    };
    std::vector<Loaded> _loaded; // by sound id
    std::array<SoundId, CHANNELS> _channelSound{};
    std::unique_ptr<MasterLimiter> _limiter; // run by the mixer's thread while the device is open
};

} // namespace tl
