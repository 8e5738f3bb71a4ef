/*
 * Connects game events to the platform's audio. On creation it registers the sounds of the bank,
 * finds a handle for each cue and applies the saved switches; at start it subscribes to the end of
 * the level and begins the level music. Later sounds are played by cue, through the stored
 * handles, or by name, with a lookup at each call.
 */
#include "ui/GameSounds.h"

#include "core/GameStatesManager.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"

namespace tl {

namespace {
// Indexed by the value of the cue, so the order has to follow the enum. A surplus name does not
// compile, but a short list would leave null pointers at the end.
constexpr std::array<const char*, size_t(SoundCue::Count)> CUE_NAMES{
    "tap",       "kill_push",  "kill_slice", "kill_burn", "kill_zap",    "shredder",
    "star_lost", "card_offer", "card_pick",  "post_rise", "trap_placed", "coin",
    "count_up",  "shop_buy",   "button",     "victory",   "defeat"};
} // namespace

const char* SoundCueName(SoundCue cue) {
    // The cue must not be Count, which would index one past the last name.
    return CUE_NAMES[size_t(cue)];
}

void SoundBankEntry::Reflect(TypeBuilder<SoundBankEntry>& t) {
    t.Field("Name", &SoundBankEntry::Name)
        .Field("File", &SoundBankEntry::File)
        .Field("Group", &SoundBankEntry::Group)
        .Field("MaxVoices", &SoundBankEntry::MaxVoices)
        .Range(1, 32) // at least one, and no more than the mixer has channels
        .Field("MinGap", &SoundBankEntry::MinGap)
        .Min(0)
        .Field("Volume", &SoundBankEntry::Volume)
        .Range(0, 1);
}

void SoundBank::Reflect(TypeBuilder<SoundBank>& t) {
    t.Field("Sounds", &SoundBank::Sounds);
}

void GameSounds::Reflect(TypeBuilder<GameSounds>& t) {
    t.Field("_bank", &GameSounds::_bank)
        .Required()
        .Field("_levelMusic", &GameSounds::_levelMusic)
        .Field("_finishMusic", &GameSounds::_finishMusic);
}

void GameSounds::ApplySavedSwitches(const PreferenceStore& prefs) {
    Audio& audio = Platform::Current().GetAudio();
    // A switch that was never saved reads as 1, so sound and music start out on.
    audio.SetSoundEnabled(prefs.GetInt(SOUND_PREFS_KEY, 1) != 0);
    audio.SetMusicEnabled(prefs.GetInt(MUSIC_PREFS_KEY, 1) != 0);
}

void GameSounds::OnCreate() {
    SetInstance(this);
    Audio& audio = Platform::Current().GetAudio();
    if (const SoundBank* bank = _bank.get()) {
        for (const SoundBankEntry& e : bank->Sounds) {
            const auto path = GetEngine().Assets().Resolve(e.File);
            // A file that does not resolve is registered under its path as written in the bank.
            audio.Add({e.Name, path ? path->string() : e.File, e.Group, e.MaxVoices, e.MinGap, e.Volume});
        }
    }
    // Has to follow the registration above, since the cues are looked up by the names added there.
    for (size_t i = 0; i < _cues.size(); ++i)
        _cues[i] = audio.Find(CUE_NAMES[i]);
    ApplySavedSwitches(GetEngine().Preferences());
}

void GameSounds::OnStart() {
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->Victory.Add(this, &GameSounds::OnVictory);
        states->Defeat.Add(this, &GameSounds::OnDefeat);
        // Remembered so that OnDestroy removes only what was added. The manager is asked for again
        // there, as it may be gone by then.
        _subscribed = true;
    }
    Audio& audio = Platform::Current().GetAudio();
    audio.PlayMusic(audio.Find(_levelMusic));
}

void GameSounds::OnDestroy() {
    if (!_subscribed) return;
    if (GameStatesManager* states = GameStatesManager::Instance()) {
        states->Victory.Remove(this, &GameSounds::OnVictory);
        states->Defeat.Remove(this, &GameSounds::OnDefeat);
    }
}

void GameSounds::OnFrame() {
    Audio& audio = Platform::Current().GetAudio();
    // Real time keeps advancing while the time scale is 0, which the next line reports as a pause.
    audio.SetTime(GetEngine().Time().RealTime());
    audio.SetGamePaused(GetEngine().Time().TimeScale() <= 0.0f);
}

void GameSounds::Play(SoundCue cue) {
    if (cue == SoundCue::Count) return;
    Audio& audio = Platform::Current().GetAudio();
    // Gives the mixer the current time even when this component's OnFrame has not yet run in this
    // frame.
    audio.SetTime(GetEngine().Time().RealTime());
    audio.Play(_cues[size_t(cue)]);
}

void GameSounds::Play(std::string_view name) {
    Audio& audio = Platform::Current().GetAudio();
    audio.SetTime(GetEngine().Time().RealTime());
    audio.Play(audio.Find(name));
}

void GameSounds::PlayKill(std::string_view verb) {
    // An unknown or empty verb falls through to the push sound.
    if (verb == "slice")
        Play(SoundCue::KillSlice);
    else if (verb == "burn")
        Play(SoundCue::KillBurn);
    else if (verb == "zap")
        Play(SoundCue::KillZap);
    else
        Play(SoundCue::KillPush);
}

void GameSounds::OnLevelEnd(SoundCue sting) {
    Play(sting);
    Audio& audio = Platform::Current().GetAudio();
    // The finish music is found by name, as the level music is in OnStart.
    audio.PlayMusic(audio.Find(_finishMusic));
}

} // namespace tl
