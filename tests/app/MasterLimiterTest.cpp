// The master mix never reaches full scale: voices are mixed with headroom and the limiter gives
// the level back under its ceiling. Checked on buffers fed to the limiter, and on what SDL's disk
// driver receives when the loudest moments' sounds (a card pick with its trap placed, over the
// music, and the victory) start together.

#include "app/MixerAudio.h"
#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

constexpr int RATE = 44100;
constexpr int CEILING = int(MasterLimiter::CEILING * 32768.0f) + 1;

int Peak(const std::vector<int16_t>& s, size_t from = 0, size_t to = SIZE_MAX) {
    int peak = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i)
        peak = std::max(peak, std::abs(int(s[i])));
    return peak;
}

// A stereo sine of `amplitude` (of full scale, as it leaves the mixer: after the headroom).
std::vector<int16_t> Sine(float amplitude, int frames, float hz = 440.0f) {
    std::vector<int16_t> s(size_t(frames) * 2);
    for (int f = 0; f < frames; ++f) {
        const float v = std::clamp(amplitude * std::sin(6.2831853f * hz * float(f) / RATE), -1.0f, 1.0f);
        s[size_t(f) * 2] = s[size_t(f) * 2 + 1] = int16_t(std::lround(v * 32767.0f));
    }
    return s;
}

TEST(MasterLimiter, LoudMixesStayUnderTheCeilingAndQuietOnesGetTheirLevelBack) {
    struct Case {
        const char* what;
        float amplitude; // after the headroom
        bool limited;
    };
    const Case cases[] = {
        {"a quiet sound", 0.05f, false},
        {"one loud sound", 0.2f, false},
        {"two loud sounds", 0.4f, true},
        {"a mix the mixer saturated", 4.0f, true}, // a square wave at full scale
    };
    for (const Case& c : cases) {
        MasterLimiter limiter(RATE, 2);
        const std::vector<int16_t> in = Sine(c.amplitude, RATE / 4);
        std::vector<int16_t> out = in;
        limiter.Process(out.data(), int(out.size() / 2));
        EXPECT_LT(Peak(out), CEILING) << c.what;
        EXPECT_LT(Peak(out), 32767) << c.what;
        if (!c.limited) {
            for (size_t i = 0; i < in.size(); ++i)
                ASSERT_NEAR(out[i], in[i] * MasterLimiter::MAKEUP, 1.0) << c.what << " at " << i;
        } else {
            EXPECT_GT(Peak(out), CEILING * 9 / 10) << c.what << ": limited, not silenced";
        }
        for (size_t i = 0; i < in.size(); i += 2)
            ASSERT_EQ(out[i], out[i + 1]) << c.what << ": both channels take one gain";
    }

    // After a loud burst the gain comes back: a quiet tone a second later is at its full level.
    MasterLimiter limiter(RATE, 2);
    std::vector<int16_t> burst = Sine(4.0f, RATE / 10);
    limiter.Process(burst.data(), int(burst.size() / 2));
    EXPECT_LT(limiter.Gain(), 0.3f);
    std::vector<int16_t> after = Sine(0.1f, RATE);
    const std::vector<int16_t> quiet = after;
    limiter.Process(after.data(), int(after.size() / 2));
    EXPECT_NEAR(limiter.Gain(), 1.0f, 1e-3f);
    const size_t lastTenth = after.size() * 9 / 10;
    EXPECT_NEAR(Peak(after, lastTenth), Peak(quiet, lastTenth) * MasterLimiter::MAKEUP, 2.0);

    // Mono and surround devices: every channel of a frame is one sample of the frame's peak.
    for (const int channels : {1, 6}) {
        MasterLimiter l(RATE, channels);
        std::vector<int16_t> s(size_t(channels) * 1000, int16_t(32767));
        l.Process(s.data(), 1000);
        EXPECT_LT(Peak(s), CEILING) << channels << " channels";
    }
}

TEST(MasterLimiter, TheLoudestMomentsReachTheDeviceUnderFullScale) {
    const fs::path folder = test::MakeTempFolder("limiter-disk");
    const fs::path file = folder / "out.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    std::unique_ptr<MixerAudio> mixer = MixerAudio::Open(&error);
    ASSERT_TRUE(mixer) << error;
    Platform platform;
    platform.InstallAudio(std::move(mixer));
    Audio& audio = platform.GetAudio();
    audio.SetSoundEnabled(true);
    audio.SetMusicEnabled(true);

    const fs::path assets = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
    const nlohmann::json bank = nlohmann::json::parse(std::ifstream(assets / "data" / "sounds.json"));
    const auto add = [&](const std::string& name) {
        for (const auto& s : bank["Sounds"])
            if (s["Name"] == name) {
                SoundInfo info;
                info.name = name;
                info.file = (assets / s["File"].get<std::string>()).string();
                const std::string group = s["Group"];
                info.group = group == "Music"       ? SoundGroup::Music
                             : group == "Interface" ? SoundGroup::Interface
                                                    : SoundGroup::Game;
                info.volume = s["Volume"];
                info.maxVoices = s["MaxVoices"];
                return audio.Add(info);
            }
        ADD_FAILURE() << "no sound " << name;
        return NO_SOUND;
    };
    const SoundId music = add("music_level");
    const SoundId pick = add("card_pick");
    const SoundId placed = add("trap_placed");
    const SoundId victory = add("victory");
    const SoundId shredder = add("shredder");
    audio.PlayMusic(music);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // The card pick with its trap, the victory over them, and twice more the pick and the trap.
    EXPECT_TRUE(audio.Play(victory));
    // On a busy machine the device's thread may lag, so a later voice can still find the last one
    // sounding and be refused; only the first round must start.
    for (int i = 0; i < 3; ++i) {
        audio.SetTime(double(i));
        const bool pickStarted = audio.Play(pick);
        const bool placedStarted = audio.Play(placed);
        const bool shredderStarted = audio.Play(shredder);
        if (i == 0) {
            EXPECT_TRUE(pickStarted && placedStarted && shredderStarted);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(900));
    platform.InstallAudio(nullptr); // closes the device, flushing the file
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    std::error_code ec;
    fs::remove_all(folder, ec);

    ASSERT_GT(s.size(), size_t(RATE)); // more than half a second of stereo
    const long full = std::count_if(s.begin(), s.end(), [](int16_t v) { return v >= 32767 || v <= -32767; });
    EXPECT_EQ(full, 0) << "samples at full scale";
    EXPECT_LT(Peak(s), CEILING);
    EXPECT_GT(Peak(s), CEILING / 2) << "the loud moment is still loud";
}

} // namespace
} // namespace tl
