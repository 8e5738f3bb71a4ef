// What may sound: voice limits and minimum gaps against bursts, game sounds held at game speed 0
// while interface sounds play, the switches and the music that waits for its switch.

#include "ui/GameSounds.h"
#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

// Checks which sounds start, using a recording audio backend whose clock and voices the tests
// control by hand. The constructor installs it in the test engine's platform, turns both switches
// on and adds four sounds with different groups and limits. Tests then play either through the
// backend or through GameSounds and read back the started names, the pause flag and the current
// music.
struct Sounds : ::testing::Test {
    Sounds() {
        auto fake = std::make_unique<RecordingAudio>();
        // Taken before the move: the platform owns the backend afterwards, and this pointer is the
        // tests' way to it.
        audio = fake.get();
        t.platform.InstallAudio(std::move(fake));
        audio->SetSoundEnabled(true);
        audio->SetMusicEnabled(true);
        // Two voices at most and 0.05 s between starts; the burst test's times are chosen around
        // these numbers.
        kill = audio->Add({"kill_push", "", SoundGroup::Game, 2, 0.05f});
        button = audio->Add({"button", "", SoundGroup::Interface, 1, 0.0f});
        level = audio->Add({"music_level", "", SoundGroup::Music});
        finish = audio->Add({"music_finish", "", SoundGroup::Music});
    }
    size_t Count(const char* name) const {
        return size_t(std::count(audio->played.begin(), audio->played.end(), name));
    }

    test::TestEngine t;
    RecordingAudio* audio = nullptr;
    SoundId kill, button, level, finish;
};

TEST_F(Sounds, ABurstOfKillsStartsOneVoiceAndTheGapAndVoiceLimitHoldLaterOnes) {
    audio->SetTime(1.0);
    for (int i = 0; i < 100; ++i)
        audio->Play(kill);
    EXPECT_EQ(Count("kill_push"), 1u);
    audio->SetTime(1.04); // inside the gap
    EXPECT_FALSE(audio->Play(kill));
    // 0.06 s after the first start, so the gap has passed and a second voice is free.
    audio->SetTime(1.06);
    EXPECT_TRUE(audio->Play(kill));
    audio->SetTime(1.2); // two voices still sounding: the limit
    EXPECT_FALSE(audio->Play(kill));
    audio->EndVoices();
    EXPECT_TRUE(audio->Play(kill));
    EXPECT_EQ(audio->Add({"kill_push", "other.wav"}), kill) << "a name is added once";
}

TEST_F(Sounds, AtGameSpeedZeroGameSoundsPauseAndInterfaceSoundsPlay) {
    t.scene().CreateObject("S").Add<GameSounds>();
    t.Frames(1);
    t.engine.Time().SetTimeScale(0.0f);
    // GameSounds passes a changed game speed on to the audio during a frame, so one has to run
    // before the pause flag is read.
    t.Frames(1);
    EXPECT_TRUE(audio->gamePaused);
    audio->EndVoices();
    GameSounds::Instance()->PlayKill("push");
    GameSounds::Instance()->Play(SoundCue::Button);
    EXPECT_EQ(Count("kill_push"), 0u);
    EXPECT_EQ(Count("button"), 1u);
    t.engine.Time().SetTimeScale(1.0f);
    t.Frames(1);
    EXPECT_FALSE(audio->gamePaused);
    GameSounds::Instance()->PlayKill("push");
    EXPECT_EQ(Count("kill_push"), 1u);
}

TEST_F(Sounds, TheSwitchesSilenceSoundsAndMusicWaitsForItsSwitch) {
    audio->SetMusicEnabled(false);
    audio->PlayMusic(level);
    // The request is kept while the switch is off, so turning it on starts the track without
    // another PlayMusic.
    EXPECT_EQ(audio->music, "");
    audio->SetMusicEnabled(true);
    EXPECT_EQ(audio->music, "music_level");
    audio->PlayMusic(finish);
    EXPECT_EQ(audio->music, "music_finish");
    audio->SetSoundEnabled(false);
    EXPECT_FALSE(audio->Play(button));
    EXPECT_EQ(audio->music, "music_finish") << "the sound switch leaves the music alone";

    // A fresh install plays both; saved choices come back.
    GameSounds::ApplySavedSwitches(t.engine.Preferences());
    // Nothing is saved yet, so the default turns sound back on although it was switched off above.
    EXPECT_TRUE(audio->SoundEnabled());
    EXPECT_TRUE(audio->MusicEnabled());
    t.engine.Preferences().SetInt(GameSounds::MUSIC_PREFS_KEY, 0);
    GameSounds::ApplySavedSwitches(t.engine.Preferences());
    EXPECT_FALSE(audio->MusicEnabled());
    EXPECT_EQ(audio->music, "");
}

} // namespace
} // namespace tl
