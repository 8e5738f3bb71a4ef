// The sounds of level 1 as they reach an audio device: SDL's disk driver writes what the mixer
// plays into a file at the device's pace, so a tap and the kill it causes must show up in that
// file at the point it had reached when the game played them, and the sound switch off must
// leave it silent. Frames are paced in real time so the moments stand apart in the output. And a
// whole level played by the bot gives every occasion it passes its sound.

#include "app/CommandLine.h"
#include "app/MixerAudio.h"
#include "app/Run.h"
#include "enemies/Enemy.h"
#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "support/TestEngine.h"
#include "ui/GameSounds.h"
#include "ui/SoundSwitch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

constexpr size_t BYTES_PER_SECOND = 44100 * 2 * 2; // the mixer's stereo 16-bit output
constexpr int16_t AUDIBLE = 300;                   // of 32767

struct DiskAudio : ::testing::Test {
    DiskAudio() : file(test::MakeTempFolder("disk-audio") / "out.raw") {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        std::string error;
        auto mixer = MixerAudio::Open(&error);
        opened = mixer != nullptr;
        EXPECT_TRUE(opened) << error;
        if (mixer) t.platform.InstallAudio(std::move(mixer));
        t.platform.GetAudio().SetSoundEnabled(true);
        RegisterAllTypes();
    }
    ~DiskAudio() override {
        t.platform.InstallAudio(nullptr);
        std::error_code ec;
        fs::remove_all(file.parent_path(), ec);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }

    // How far the device has written, in bytes of output.
    size_t Written() const {
        std::error_code ec;
        const auto size = fs::file_size(file, ec);
        return ec ? 0 : size_t(size);
    }
    // One frame of 1/60 s game time after `pace` of wall time.
    void Frame(test::TestEngine& t, std::chrono::milliseconds pace) {
        std::this_thread::sleep_for(pace);
        SetScreenSize(t.engine, {540, 960});
        t.engine.Frame(1.0f / 60.0f);
    }
    std::vector<int16_t> Samples() const {
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> s(bytes.size() / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    // The byte offset of the first audible sample in [from, to), or SIZE_MAX.
    static size_t FirstSound(const std::vector<int16_t>& s, size_t from, size_t to) {
        for (size_t i = from / 2; i < std::min(to / 2, s.size()); ++i)
            if (s[i] > AUDIBLE || s[i] < -AUDIBLE) return i * 2;
        return SIZE_MAX;
    }

    fs::path file;
    bool opened = false;
    test::TestEngine t{fs::path(TRAPLINE_SOURCE_DIR) / "assets"};
};

TEST_F(DiskAudio, ATapAndItsKillSoundWhenTheyHappenAndTheSwitchOffSilencesThem) {
    ASSERT_TRUE(opened);
    t.engine.Preferences().SetInt(GameSounds::MUSIC_PREFS_KEY, 0); // the music would cover everything
    ASSERT_TRUE(StartGame(t.engine, 1));
    Frame(t, std::chrono::milliseconds(0));
    ASSERT_TRUE(CallMethod(t.engine, "Canvas/Shop/ShopMenu.Hide")); // it covers the track at level start
    ASSERT_TRUE(CallMethod(t.engine, "Spawners/SpawnersManager.ActivateAllSpawners"));
    ASSERT_TRUE(CallMethod(t.engine, "Level/GameStatesManager.CallEnemiesWaveStart"));

    // Run until a stickman is well inside the screen, quickly: nothing sounds yet.
    Enemy* target = nullptr;
    Camera* camera = Camera::Main(t.scene());
    ASSERT_NE(camera, nullptr);
    for (int i = 0; i < 900 && !target; ++i) {
        Frame(t, std::chrono::milliseconds(0));
        std::vector<Enemy*> all;
        t.scene().FindAll<Enemy>(all);
        for (Enemy* e : all) {
            const glm::vec3 s = camera->WorldToScreenPoint(e->GetTransform().Position());
            if (!e->IsDead() && s.z > 0 && s.y > 480 && s.y < 800) target = e;
        }
    }
    ASSERT_NE(target, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));

    // The tap, then frames at 40 ms each until its push kill is reported.
    const glm::vec3 at = camera->WorldToScreenPoint(target->GetTransform().Position());
    const size_t kills = [&] {
        size_t n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == "kill";
        return n;
    }();
    const size_t tapAt = Written();
    t.engine.Input().PressPointer({at.x, at.y});
    Frame(t, std::chrono::milliseconds(0));
    t.engine.Input().ReleasePointer({at.x, at.y});
    size_t killAt = 0;
    for (int i = 0; i < 60 && !killAt; ++i) {
        const size_t before = Written();
        Frame(t, std::chrono::milliseconds(40));
        size_t n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == "kill";
        if (n > kills) killAt = before;
    }
    ASSERT_GT(killAt, 0u) << "the tapped stickman was not killed";
    std::this_thread::sleep_for(std::chrono::milliseconds(400));

    // The switch off, as the pause menu's button does it, then another tap on the ground.
    std::vector<SoundSwitch*> switches;
    t.scene().FindAll<SoundSwitch>(switches, true); // in the pause menu, which is closed
    SoundSwitch* sound = nullptr;
    for (SoundSwitch* s : switches)
        if (s->Object().Name() == "Sound") sound = s;
    ASSERT_NE(sound, nullptr);
    sound->Switch();
    EXPECT_FALSE(t.platform.GetAudio().SoundEnabled());
    EXPECT_EQ(t.engine.Preferences().GetInt(GameSounds::SOUND_PREFS_KEY, 1), 0);
    const size_t mutedAt = Written();
    t.engine.Input().PressPointer({270, 700});
    Frame(t, std::chrono::milliseconds(0));
    t.engine.Input().ReleasePointer({270, 700});
    for (int i = 0; i < 10; ++i)
        Frame(t, std::chrono::milliseconds(30));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const size_t end = Written();
    t.platform.InstallAudio(nullptr); // closes the device, flushing the file

    const std::vector<int16_t> s = Samples();
    // What the device had written when a sound was played is where it starts, give or take the
    // mixer's buffer and the file's write buffer; never long after.
    const size_t slack = 16 * 1024;
    const size_t late = BYTES_PER_SECOND / 8;
    const auto expectStartNear = [&](size_t moment, const char* what) {
        const size_t first = FirstSound(s, moment > slack ? moment - slack : 0, moment + late);
        ASSERT_NE(first, SIZE_MAX) << what << " made no sound";
        EXPECT_EQ(FirstSound(s, 0, moment > slack ? moment - slack : 0), SIZE_MAX)
            << "sound before the " << what;
    };
    expectStartNear(tapAt, "tap");
    // Between the end of the tap's sound and the kill the output is quiet again.
    const size_t quietFrom = tapAt + BYTES_PER_SECOND / 4;
    ASSERT_LT(quietFrom + slack, killAt) << "the kill came too soon after the tap to tell them apart";
    EXPECT_EQ(FirstSound(s, quietFrom, killAt - slack), SIZE_MAX) << "sound between the tap and the kill";
    EXPECT_NE(FirstSound(s, killAt - slack, killAt + late), SIZE_MAX) << "the kill made no sound";
    EXPECT_EQ(FirstSound(s, mutedAt, end), SIZE_MAX) << "sound with the switch off";
}

TEST(LevelSounds, ABotRunGivesEachOccasionItsSoundAndTheFinishItsMusic) {
    Platform platform;
    auto fake = std::make_unique<RecordingAudio>();
    RecordingAudio* audio = fake.get();
    platform.InstallAudio(std::move(fake));
    const fs::path folder = test::MakeTempFolder("level-sounds");
    CommandLine o;
    o.headless = true;
    o.autoplay = true;
    o.level = 1;
    o.seed = 2; // places the flamethrower: burns as well as pushes
    o.frames = 4000;
    o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
    o.dataDir = folder / "data";
    EXPECT_EQ(RunHeadless(o, platform), 0);
    for (const char* sound : {"post_rise", "card_offer", "card_pick", "button", "trap_placed", "tap",
                              "kill_push", "kill_burn", "attack_flamethrower", "victory", "coin", "count_up"})
        EXPECT_NE(std::find(audio->played.begin(), audio->played.end(), sound), audio->played.end()) << sound;
    // The level's loop, the finish screen's, then the next level's after the reward is claimed.
    EXPECT_EQ(audio->loops, (std::vector<std::string>{"music_level", "music_finish", "music_level"}));

    // A purchase in the shop, through the start scene with money saved.
    o.level = 0;
    o.autoplayShop = true;
    o.frames = 120;
    o.dataDir = folder / "rich";
    fs::create_directories(o.dataDir);
    std::ofstream(o.dataDir / "Saved General Data.json")
        << R"({"MoneyInitialized":true,"TutorialPassed":true,"CurrentLevel":2,"ShopIndex":0,"Money":1000,)"
        << R"("TrapsUpgradesLevels":[0,0,0]})";
    audio->played.clear();
    EXPECT_EQ(RunHeadless(o, platform), 0);
    EXPECT_NE(std::find(audio->played.begin(), audio->played.end(), "shop_buy"), audio->played.end());
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tl
