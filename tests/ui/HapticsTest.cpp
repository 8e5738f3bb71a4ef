// Haptic pulses: the enemy-death cool-down on game time and the on/off button's preference.

#include "platform/outside/Haptics.h"
#include "platform/outside/Platform.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RegisterUiTypes.h"
#include "support/TestEngine.h"
#include "ui/HapticButton.h"
#include "ui/HapticManager.h"
#include "ui/RegisterGameUiTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// Records haptic pulses instead of playing them, to check the manager's cool-down and the button's
// stored choice. The constructor installs the recorder, enables it and runs one frame; tests then
// send impacts through the manager or flip a button loaded from JSON. The recorder's enabled flag
// is shared: the button writes it, and a disabled recorder logs no pulses.
struct HapticsFixture : ::testing::Test {
    HapticsFixture() {
        auto fake = std::make_unique<RecordingHaptics>();
        haptics = fake.get();
        t.platform.InstallHaptics(std::move(fake));
        haptics->SetEnabled(true);
        t.Frames(1);
    }
    // The pause menu's on/off button, with the picture it turns and the appearer it leaves by.
    HapticButton& Button(const std::string& name) {
        // Runs again for a second button in the same test, so repeated registration must be
        // harmless.
        RegisterUiTypes();
        RegisterGameUiTypes();
        // The name also fills both references, so the button uses the Image and ScaleController on
        // its own object.
        const std::string scene = R"({"objects": [{"name": ")" + name +
                                  R"(", "components": [{"type": "UiRect"},
            {"type": "Image"}, {"type": "ScaleController"}, {"type": "HapticButton",
             "_buttonImage": {"ref": ")" +
                                  name + R"("}, "_appearer": {"ref": ")" + name + R"("}}]}]})";
        auto error = SceneLoader(t.scene(), t.engine.Assets())
                         .LoadSceneJson(nlohmann::json::parse(scene), "haptics.json");
        EXPECT_FALSE(error) << error->Message();
        return *t.scene().FindObject(name)->Get<HapticButton>();
    }
    test::TestEngine t;
    RecordingHaptics* haptics = nullptr;
    // Must stay below `t`, which its initializer uses. It runs before the constructor body, so the
    // manager exists before the recorder is installed, but its first frame comes after.
    HapticManager& manager = t.scene().CreateObject("H").Add<HapticManager>();
};

TEST_F(HapticsFixture, EnemyDeathPulsesAreLimitedByACooldownOnGameTime) {
    for (int i = 0; i < 10; ++i)
        manager.Play(VibroImpact::EnemyHitted);
    EXPECT_EQ(haptics->played.size(), 1u);
    t.engine.Time().SetTimeScale(0.0f);
    // Half a second of real time, far more than the four frames that suffice below once game time
    // runs again.
    t.Frames(30);
    manager.Play(VibroImpact::EnemyHitted);
    EXPECT_EQ(haptics->played.size(), 1u); // frozen: the cool-down has not run out
    t.engine.Time().SetTimeScale(1.0f);
    t.Frames(4);
    manager.Play(VibroImpact::EnemyHitted);
    EXPECT_EQ(haptics->played.size(), 2u);
}

TEST_F(HapticsFixture, TapsHaveNoCooldownAndTheSwitchSilencesEverything) {
    manager.Play(VibroImpact::EnemyTap);
    manager.Play(VibroImpact::EnemyTap);
    manager.Play(VibroImpact::TrapTap);
    EXPECT_EQ(haptics->played,
              (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::LightImpact,
                                         HapticPreset::MediumImpact}));
    haptics->SetEnabled(false);
    manager.Play(VibroImpact::EnemyTap);
    EXPECT_EQ(haptics->played.size(), 3u);
}

TEST_F(HapticsFixture, TheButtonStoresTheLastChoiceAndAFreshInstallStartsOn) {
    HapticButton& button = Button("B");
    t.Frames(1);
    EXPECT_TRUE(button.IsActive());
    EXPECT_FALSE(t.engine.Preferences().HasKey(HapticButton::PREFS_KEY_NAME));
    button.SwitchHapticActivity();
    button.SwitchHapticActivity();
    // An odd number of flips from on ends at off, and the last one decides what is stored.
    button.SwitchHapticActivity();
    EXPECT_FALSE(button.IsActive());
    EXPECT_FALSE(haptics->Enabled());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(t.engine.Preferences().GetInt(HapticButton::PREFS_KEY_NAME, -1), 0);
    // A later level's button reads the stored choice.
    HapticButton& next = Button("B2");
    // Turned on by hand so that the new button's first frame has to switch it off from the stored
    // choice.
    haptics->SetEnabled(true);
    t.Frames(1);
    EXPECT_FALSE(next.IsActive());
    EXPECT_FALSE(haptics->Enabled());
}

} // namespace
} // namespace tl
