/*
 * Decides which sounds and music may run, while derived backends do the playing. Play takes a
 * request through the switches, the minimum gap and the voice limit before it asks for a voice.
 * Music has a wanted track and a playing one, which UpdateMusic brings into line. A SoundId is an
 * index into the bank.
 */
#include "platform/outside/Audio.h"

#include <algorithm>

namespace tl {

namespace {
// Answers as if each voice started and ended at once, so Play keeps its rules and result without
// any output.
class NoAudio : public Audio {
protected:
    void Load(SoundId, const SoundInfo&) override {}
    bool StartVoice(SoundId, const SoundInfo&) override { return true; }
    int VoicesPlaying(SoundId) const override { return 0; }
    void PauseGroup(SoundGroup, bool) override {}
    void StartMusic(SoundId, const SoundInfo&) override {}
    void HaltMusic() override {}
    void HaltSounds() override {}
};
} // namespace

SoundId Audio::Add(const SoundInfo& info) {
    // A name already in the bank keeps its first info and id; the new info is dropped.
    if (const SoundId existing = Find(info.name); existing != NO_SOUND) return existing;
    const SoundId id = SoundId(_bank.size());
    _bank.push_back({info});
    Load(id, info);
    return id;
}

SoundId Audio::Find(std::string_view name) const {
    for (size_t i = 0; i < _bank.size(); ++i)
        if (_bank[i].info.name == name) return SoundId(i);
    return NO_SOUND;
}

const SoundInfo* Audio::Info(SoundId id) const {
    return id >= 0 && size_t(id) < _bank.size() ? &_bank[size_t(id)].info : nullptr;
}

bool Audio::Play(SoundId id) {
    if (id < 0 || size_t(id) >= _bank.size() || !_soundOn) return false;
    Entry& e = _bank[size_t(id)];
    if (e.info.group == SoundGroup::Music) return false;
    if (e.info.group == SoundGroup::Game && _gamePaused) return false;
    // With minGap 0.1 and a start at 2.0, a call at 2.05 is refused and one at 2.2 passes. Refused
    // calls leave lastStart alone, so they do not lengthen the gap.
    if (_now - e.lastStart < double(e.info.minGap)) return false;
    if (VoicesPlaying(id) >= e.info.maxVoices) return false;
    if (!StartVoice(id, e.info)) return false;
    e.lastStart = _now;
    return true;
}

void Audio::PlayMusic(SoundId id) {
    const SoundInfo* info = Info(id);
    if (!info || info->group != SoundGroup::Music) return;
    _music = id;
    UpdateMusic();
}

void Audio::StopMusic() {
    _music = NO_SOUND;
    UpdateMusic();
}

void Audio::UpdateMusic() {
    // Muting leaves _music set, so switching music back on starts the same track again.
    const SoundId wanted = _musicOn ? _music : NO_SOUND;
    if (wanted == _musicPlaying) return;
    if (_musicPlaying != NO_SOUND) HaltMusic();
    _musicPlaying = wanted;
    if (wanted != NO_SOUND) StartMusic(wanted, _bank[size_t(wanted)].info);
}

void Audio::SetSoundEnabled(bool on) {
    if (_soundOn && !on) HaltSounds();
    _soundOn = on;
}

void Audio::SetMusicEnabled(bool on) {
    _musicOn = on;
    UpdateMusic();
}

void Audio::SetGamePaused(bool paused) {
    if (paused == _gamePaused) return;
    _gamePaused = paused;
    PauseGroup(SoundGroup::Game, paused);
}

std::unique_ptr<Audio> Audio::Silent() {
    return std::make_unique<NoAudio>();
}

std::unique_ptr<Audio> Audio::Replace(std::unique_ptr<Audio> old, std::unique_ptr<Audio> next) {
    // Adding in bank order keeps the ids valid, provided next arrives with an empty bank.
    for (const Entry& e : old->_bank)
        next->Add(e.info);
    next->_soundOn = old->_soundOn;
    next->_musicOn = old->_musicOn;
    next->_now = old->_now;
    // Read before StopMusic clears it; the old backend is gone before the new one starts this
    // track.
    const SoundId music = old->_music;
    const bool paused = old->_gamePaused;
    old->StopMusic();
    old.reset();
    next->SetGamePaused(paused);
    next->PlayMusic(music);
    return next;
}

bool RecordingAudio::StartVoice(SoundId id, const SoundInfo& info) {
    played.push_back(info.name);
    voices.push_back(id);
    return true;
}

int RecordingAudio::VoicesPlaying(SoundId id) const {
    return int(std::count(voices.begin(), voices.end(), id));
}

void RecordingAudio::PauseGroup(SoundGroup group, bool paused) {
    if (group == SoundGroup::Game) gamePaused = paused;
}

} // namespace tl
