// A newcomer's taps on the shipped levels, from the start scene with a save: a post tapped
// through the open shop, the pause menu's ways out and its resume, and the guided level's steps.

#include "app/CommandLine.h"
#include "app/Run.h"
#include "core/GameStatesManager.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiSystem.h"
#include "screens/ShopMenu.h"
#include "screens/SwipeSelector.h"
#include "support/TestEngine.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace tl {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The game from its start scene over a save written first; no bot: the test taps.
struct Newcomer {
    explicit Newcomer(const Json& save) : folder(test::MakeTempFolder("newcomer")) {
        std::ofstream(folder / "Saved General Data.json") << save.dump();
        options.headless = true;
        options.seed = 7;
        options.frames = 0;
        options.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        options.dataDir = folder;
        engine = StartEngine(options);
        if (engine) engine->Events().SetRecording(true);
    }
    ~Newcomer() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    glm::vec2 Screen() const { return {float(options.width), float(options.height)}; }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            SetScreenSize(*engine, Screen());
            engine->Frame(1.0f / 60.0f);
        }
    }
    void Tap(glm::vec2 at) {
        engine->Input().PressPointer(at);
        Frames(1);
        engine->Input().ReleasePointer(at);
        Frames(1);
    }
    // Runs frames until the level scene has started (the start scene loads the saved level).
    bool ReachLevel() {
        for (int i = 0; i < 600; ++i) {
            Frames(1);
            if (engine->CurrentSceneIndex() > 0 && GameStatesManager::Instance()) {
                Frames(30);
                return true;
            }
        }
        return false;
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const Json& e : engine->Events().Recorded())
            n += e["event"] == name;
        return n;
    }
    std::vector<std::string> Sequence(const std::string& name, const char* field) const {
        std::vector<std::string> out;
        for (const Json& e : engine->Events().Recorded())
            if (e["event"] == name) out.push_back(e[field]);
        return out;
    }
    const UiSystem& Ui() { return UiSystem::Of(engine->GetScene()); }
    glm::vec2 CentreOf(const char* path) {
        SceneObject* o = engine->GetScene().FindObject(path);
        return o && o->Get<UiRect>() ? Ui().WidgetCenterPixels(*o->Get<UiRect>()) : glm::vec2(-1.0f);
    }
    LevelStages Stage() const { return GameStatesManager::Instance()->Stage(); }

    fs::path folder;
    CommandLine options;
    std::unique_ptr<Engine> engine;
};

Json PassedSave(int level) {
    return {{"MoneyInitialized", true}, {"TutorialPassed", true}, {"CurrentLevel", level}, {"Money", 0}};
}

TEST(ShopTapThrough, AFreePostTappedThroughTheShopsCarouselClosesTheShopAndOpensTheOffer) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    ShopMenu* shop = g.engine->GetScene().FindFirst<ShopMenu>();
    ASSERT_NE(shop, nullptr);
    ASSERT_FALSE(shop->IsHidden());
    ASSERT_EQ(g.Stage(), LevelStages::TrapPostSelection);

    // A free post that the carousel's bare area covers on screen.
    Camera* camera = Camera::Main(g.engine->GetScene());
    TrapsManager* traps = g.engine->GetScene().FindFirst<TrapsManager>();
    std::optional<glm::vec2> under;
    for (const Ref<TrapPost>& post : traps->Posts()) {
        const glm::vec3 s = camera->WorldToScreenPoint(post->GetTransform().Position() + glm::vec3(0, 0.6f, 0));
        const Graphic* hit = g.Ui().HitTest({s.x, s.y});
        if (s.z > 0 && hit && hit->Object().Name() == "Carousel") under = glm::vec2(s.x, s.y);
    }
    ASSERT_TRUE(under) << "no post of level 3 lies under the shop's carousel";

    g.Tap(*under);
    EXPECT_EQ(g.Count("post_tapped"), 1);
    EXPECT_EQ(g.Stage(), LevelStages::TrapTypeSelection); // one tap: the post is taken and the offer opens
    EXPECT_TRUE(shop->IsHidden());
    EXPECT_EQ(g.Count("card_offer"), 1);
    EXPECT_EQ(g.Count("shop_closed"), 1);
}

TEST(ShopTapThrough, TheShopsOwnControlsStillTakeTheirPresses) {
    Newcomer g(PassedSave(3));
    ASSERT_NE(g.engine, nullptr);
    ASSERT_TRUE(g.ReachLevel());
    ShopMenu* shop = g.engine->GetScene().FindFirst<ShopMenu>();
    // The right arrow moves the carousel and leaves the shop open, with no post tapped.
    const int before = shop->Selector()->CurrentElementIndex();
    g.Tap(g.CentreOf("Canvas/Shop/Carousel/RightArrow"));
    g.Frames(30);
    EXPECT_EQ(shop->Selector()->CurrentElementIndex(), before + 1);
    EXPECT_FALSE(shop->IsHidden());
    EXPECT_EQ(g.Count("post_tapped"), 0);
}

} // namespace
} // namespace tl
