/*
 * Plays sounds and looping music through SDL_mixer and limits the mixed output. Open starts the
 * device, hooks the limiter onto the mix and splits the channels into two tagged groups. Load then
 * fills a table by sound id, which StartVoice and StartMusic look up. The limiter's gain changes
 * on the audio thread, so the destructor unhooks it before anything is released.
 */
#include "app/MixerAudio.h"

#include "platform/log/Log.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tl {

namespace {
constexpr int FREQUENCY = 44100;
constexpr int CHUNK_FRAMES = 1024; // about 23 ms of latency
constexpr int GAME_TAG = 1;
constexpr int INTERFACE_TAG = 2;

// A sound's or the music's mixer volume, with the master bus's headroom.
int Volume(float v) {
    // Full volume gives 1.0 * 0.25 * 128 = 32; input outside 0 to 1 is clamped first.
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MasterLimiter::HEADROOM * MIX_MAX_VOLUME));
}

// SDL_mixer's post-mix hook: the whole mixed buffer, on the audio thread.
void LimitMix(void* limiter, Uint8* stream, int bytes) {
    auto* l = static_cast<MasterLimiter*>(limiter);
    // A frame holds one sample per channel: 4096 bytes of 16-bit stereo are 2048 samples, so 1024
    // frames.
    l->Process(reinterpret_cast<int16_t*>(stream), bytes / int(sizeof(int16_t)) / l->Channels());
}
} // namespace

// The release is an exponential step per frame: at 44100 Hz, 1 - exp(-1 / 4410) is about 0.00023.
// The lower bounds of 1 keep a zero rate or channel count out of the divisions.
MasterLimiter::MasterLimiter(int sampleRate, int channels)
    : _channels(std::max(1, channels)),
      _release(1.0f - std::exp(-1.0f / (RELEASE_SECONDS * float(std::max(1, sampleRate))))) {}

void MasterLimiter::Process(int16_t* samples, int frames) {
    constexpr float FULL_SCALE = 32768.0f;
    constexpr float LIMIT = CEILING * FULL_SCALE;
    for (int f = 0; f < frames; ++f) {
        int16_t* frame = samples + size_t(f) * size_t(_channels);
        int peak = 0;
        for (int c = 0; c < _channels; ++c)
            peak = std::max(peak, std::abs(int(frame[c])));
        // A peak of 16000 becomes 64000 after the makeup, over the limit of about 29163, so the
        // allowed gain is about 0.456. Peaks up to 7290 are allowed full gain.
        const float loud = float(peak) * MAKEUP;
        const float allowed = loud > LIMIT ? LIMIT / loud : 1.0f;
        if (allowed < _gain)
            _gain = allowed; // at once: no sample passes the ceiling
        else
            _gain += (allowed - _gain) * _release;
        const float scale = _gain * MAKEUP;
        // The clamp catches what rounding adds: 29163.52 would round up to 29164.
        for (int c = 0; c < _channels; ++c)
            frame[c] = int16_t(std::clamp(std::lround(float(frame[c]) * scale), -long(LIMIT), long(LIMIT)));
    }
}

std::unique_ptr<MixerAudio> MixerAudio::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    if (Mix_OpenAudio(FREQUENCY, AUDIO_S16SYS, 2, CHUNK_FRAMES) != 0) {
        if (error) *error = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    int frequency = FREQUENCY;
    int channels = 2;
    Uint16 format = AUDIO_S16SYS;
    Mix_QuerySpec(&frequency, &format, &channels);
    if (format == AUDIO_S16SYS) { // what was asked for; the mixer converts for the device
        // The hook keeps a raw pointer, so the limiter lives on the heap, where its address stays
        // fixed.
        audio->_limiter = std::make_unique<MasterLimiter>(frequency, channels);
        Mix_SetPostMix(LimitMix, audio->_limiter.get());
    } else {
        Log::Warning("audio: mixing format {:#x}, the master limiter is off", format);
    }
    Mix_AllocateChannels(CHANNELS);
    Mix_GroupChannels(0, GAME_CHANNELS - 1, GAME_TAG);
    Mix_GroupChannels(GAME_CHANNELS, CHANNELS - 1, INTERFACE_TAG);
    audio->_channelSound.fill(NO_SOUND);
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_SetPostMix(nullptr, nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (Loaded& l : _loaded) {
        if (l.chunk) Mix_FreeChunk(l.chunk);
        if (l.music) Mix_FreeMusic(l.music);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Ids may arrive in any order: the table grows to fit, and gaps or failed loads keep null
// pointers, which the start methods skip.
void MixerAudio::Load(SoundId id, const SoundInfo& info) {
    if (size_t(id) >= _loaded.size()) _loaded.resize(size_t(id) + 1);
    Loaded& l = _loaded[size_t(id)];
    if (info.group == SoundGroup::Music)
        l.music = Mix_LoadMUS(info.file.c_str());
    else
        l.chunk = Mix_LoadWAV(info.file.c_str());
    if (!l.chunk && !l.music) {
        Log::Warning("sound {}: cannot read {}: {}", info.name, info.file, Mix_GetError());
        return;
    }
    if (l.chunk) Mix_VolumeChunk(l.chunk, Volume(info.volume));
}

bool MixerAudio::StartVoice(SoundId id, const SoundInfo& info) {
    Mix_Chunk* chunk = size_t(id) < _loaded.size() ? _loaded[size_t(id)].chunk : nullptr;
    if (!chunk) return false;
    const int channel = Mix_GroupAvailable(info.group == SoundGroup::Interface ? INTERFACE_TAG : GAME_TAG);
    if (channel < 0) return false; // every channel of the group is busy
    if (Mix_PlayChannel(channel, chunk, 0) < 0) return false;
    // The id stays here after the voice ends, so VoicesPlaying also asks the mixer whether the
    // channel is still playing. Paused voices count as playing.
    _channelSound[size_t(channel)] = id;
    return true;
}

int MixerAudio::VoicesPlaying(SoundId id) const {
    int n = 0;
    for (int c = 0; c < CHANNELS; ++c)
        if (_channelSound[size_t(c)] == id && Mix_Playing(c)) ++n;
    return n;
}

void MixerAudio::PauseGroup(SoundGroup group, bool paused) {
    if (group != SoundGroup::Game) return;
    for (int c = 0; c < GAME_CHANNELS; ++c) {
        if (paused)
            Mix_Pause(c);
        else
            Mix_Resume(c);
    }
}

void MixerAudio::StartMusic(SoundId id, const SoundInfo& info) {
    Mix_Music* music = size_t(id) < _loaded.size() ? _loaded[size_t(id)].music : nullptr;
    if (!music) return;
    // Music has one volume for the whole mixer, so it is set at each start, while a chunk gets its
    // own at load.
    Mix_VolumeMusic(Volume(info.volume));
    Mix_PlayMusic(music, -1);
}

void MixerAudio::HaltMusic() {
    Mix_HaltMusic();
}

void MixerAudio::HaltSounds() {
    Mix_HaltChannel(-1);
}

} // namespace tl
