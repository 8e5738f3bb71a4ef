#pragma once
// The audio service through SDL2_mixer: sounds are decoded whole when added, each voice takes a
// free mixer channel of its group (game or interface), and music loops stream from their files.
// Window mode installs it; with no audio device the game stays silent.

#include "platform/outside/Audio.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace tl {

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
};

} // namespace tl
