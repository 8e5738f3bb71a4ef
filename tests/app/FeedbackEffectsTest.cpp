// What a player sees on level 1 when things happen: a ring where a tap lands, a burst of the
// verb's kind where a stickman dies (none for the wave's leftovers), and for a lost star point a
// red screen edge that fades and a camera shake that leaves the camera exactly where it was.

#include "enemies/FeedbackEffects.h"
#include "app/Run.h"
#include "enemies/GroundRing.h"
#include "platform/particles/ParticleEffect.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

namespace tl {
namespace {

namespace fs = std::filesystem;

struct Feedback : ::testing::Test {
    Feedback() {
        RegisterAllTypes();
        EXPECT_TRUE(StartGame(t.engine, 1));
        t.Frames(1);
        feedback = FeedbackEffects::Instance();
    }
    // The switched-on objects under the feedback's pool `name`.
    std::vector<SceneObject*> Shown(const std::string& name) {
        std::vector<SceneObject*> on;
        SceneObject* pool = t.scene().FindObject("Feedback/Pools/" + name);
        if (!pool) return on;
        for (Transform* c : pool->GetTransform().Children())
            if (c->Object().ActiveSelf()) on.push_back(&c->Object());
        return on;
    }
    test::TestEngine t{fs::path(TRAPLINE_SOURCE_DIR) / "assets"};
    FeedbackEffects* feedback = nullptr;
};

TEST_F(Feedback, EachKillVerbBurstsItsOwnEffectWhereTheStickmanDied) {
    ASSERT_NE(feedback, nullptr);
    struct Case {
        const char* verb;
        const char* pool; // nullptr: no burst
    };
    const Case cases[] = {{"push", "Sparks"},
                          {"slice", "CutFlashes"},
                          {"burn", "Embers"},
                          {"zap", "Sparks"},
                          {"clear", nullptr}};
    for (const Case& c : cases) {
        t.Frames(120); // the bursts before have ended and gone back to their pools
        const glm::vec3 at{1.0f, 0.0f, 12.0f};
        feedback->Kill(c.verb, at);
        for (const char* pool : {"Sparks", "CutFlashes", "Embers"}) {
            const auto shown = Shown(pool);
            if (c.pool && std::string(pool) == c.pool) {
                ASSERT_EQ(shown.size(), 1u) << c.verb;
                EXPECT_LT(glm::distance(shown[0]->GetTransform().Position(), at), 1e-4f) << c.verb;
            } else {
                EXPECT_TRUE(shown.empty()) << c.verb << " showed " << pool;
            }
        }
    }
}

TEST_F(Feedback, ATapLeavesARingWhereItLandedThatFadesBackToItsPool) {
    ASSERT_NE(feedback, nullptr);
    feedback->GroundTap({-2.0f, 0.0f, 20.0f});
    feedback->GroundTap({2.0f, 0.0f, 22.0f}); // a second tap while the first ring shows takes another
    auto rings = Shown("TapRings");
    ASSERT_EQ(rings.size(), 2u);
    EXPECT_NEAR(rings[0]->GetTransform().Position().x, -2.0f, 1e-4f);
    EXPECT_NEAR(rings[1]->GetTransform().Position().z, 22.0f, 1e-4f);
    t.Frames(10);
    EXPECT_GT(rings[0]->GetTransform().LocalScale().x, 0.5f) << "it widens";
    t.engine.Time().SetTimeScale(0.0f); // rings run on real time: they end while the game is frozen
    t.Frames(30);
    EXPECT_TRUE(Shown("TapRings").empty());
}

TEST_F(Feedback, ALostStarPointFlashesTheEdgeRedAndShakesTheCameraBackToWhereItWas) {
    ASSERT_NE(feedback, nullptr);
    Camera* camera = Camera::Main(t.scene());
    ASSERT_NE(camera, nullptr);
    const glm::vec3 rest = camera->GetTransform().LocalPosition();
    Image* flash = t.scene().FindObject("Canvas/EdgeFlash")->Get<Image>();
    ASSERT_NE(flash, nullptr);
    feedback->StarPointLost();
    t.Frames(3);
    EXPECT_TRUE(flash->Object().ActiveSelf());
    EXPECT_GT(flash->GetColor().a, 0.3f);
    EXPECT_GT(glm::distance(camera->GetTransform().LocalPosition(), rest), 1e-3f) << "the camera shakes";
    feedback->StarPointLost(); // a second loss during the first restarts both
    t.Frames(60);
    EXPECT_FALSE(flash->Object().ActiveSelf());
    EXPECT_EQ(camera->GetTransform().LocalPosition(), rest);
}

} // namespace
} // namespace tl
