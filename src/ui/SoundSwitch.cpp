/*
 * The audio service holds the on/off state and the button keeps no copy of it. Switch gives the
 * service the opposite of what IsOn reads and saves it, then ShowState picks the sprite by asking
 * IsOn again.
 */
#include "ui/SoundSwitch.h"

#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "ui/GameSounds.h"

namespace tl {

void SoundSwitch::Reflect(TypeBuilder<SoundSwitch>& t) {
    t.Field("_kind", &SoundSwitch::_kind)
        .Field("_buttonImage", &SoundSwitch::_buttonImage)
        .Required()
        .Field("_onSprite", &SoundSwitch::_onSprite)
        .Field("_offSprite", &SoundSwitch::_offSprite)
        .Method("Switch", &SoundSwitch::Switch);
}

bool SoundSwitch::IsOn() const {
    const Audio& audio = Platform::Current().GetAudio();
    return _kind == SoundSwitchKind::Sound ? audio.SoundEnabled() : audio.MusicEnabled();
}

void SoundSwitch::OnStart() {
    // Comes before ShowState because the icon follows the audio service, not the preferences.
    GameSounds::ApplySavedSwitches(GetEngine().Preferences());
    ShowState();
}

void SoundSwitch::Switch() {
    // Read once, before the service changes, so that the service and the stored 1 or 0 get the
    // same value.
    const bool on = !IsOn();
    Audio& audio = Platform::Current().GetAudio();
    if (_kind == SoundSwitchKind::Sound)
        audio.SetSoundEnabled(on);
    else
        audio.SetMusicEnabled(on);
    GetEngine().Preferences().SetInt(_kind == SoundSwitchKind::Sound ? GameSounds::SOUND_PREFS_KEY
                                                                     : GameSounds::MUSIC_PREFS_KEY,
                                     on ? 1 : 0);
    ShowState();
}

void SoundSwitch::ShowState() {
    Image* image = _buttonImage.Get();
    TL_CHECK(image, "_buttonImage is not set");
    image->SetSprite(IsOn() ? _onSprite : _offSprite);
}

} // namespace tl
