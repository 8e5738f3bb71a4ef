// Every level scene of the build list holds what a level needs and fits a portrait phone: one of
// each level component, enough posts for its post count and an icon for each of them, posts a
// thumb can tap clear of the HUD with room on screen for their traps, spawn points seen below the
// HUD, spawn points with a path to the finish on the navmesh, and a camera that shows the whole
// track and the shredder. A generated level that breaks any of these fails here.

#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "enemies/EnemiesSpawner.h"
#include "enemies/EnemyDestination.h"
#include "enemies/Shredder.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavigationSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/scene/LayerMask.h"
#include "platform/ui/Canvas.h"
#include "screens/CampaignCompleteMenu.h"
#include "screens/CardsSelectorMenu.h"
#include "screens/FinishMenu.h"
#include "screens/PostStatusController.h"
#include "screens/ShopMenu.h"
#include "screens/Tutorial.h"
#include "screens/WalletController.h"
#include "support/AllTypes.h"
#include "support/TestEngine.h"
#include "traps/BezierPoint.h"
#include "traps/TrapPost.h"
#include "traps/TrapsManager.h"
#include "ui/Icon.h"
#include "ui/MenuController.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace tl {
namespace {

namespace fs = std::filesystem;

// The repository's assets, or another folder (a scratch copy with new levels laid out in it).
const fs::path ASSETS = std::getenv("TRAPLINE_LEVEL_ASSETS") ? fs::path(std::getenv("TRAPLINE_LEVEL_ASSETS"))
                                                             : fs::path(TRAPLINE_SOURCE_DIR) / "assets";

// Portrait screens a level must fit: the reference 9:16 and a tall 9:19.5 phone.
const std::array<glm::vec2, 2> SCREENS{glm::vec2(540, 960), glm::vec2(540, 1170)};
// Where a thumb's tap lands around the point it aims at, as a share of the screen width (a disc of
// about 5 mm on a 70 mm wide phone): a tap anywhere in it must reach the post aimed at.
constexpr float THUMB_RADIUS_SHARE = 0.035f;
// The room a trap takes around its post's foot, in metres: half its width each way and its height.
// A post (and every point of its rail) must show this much on screen, so no trap stands cut off.
constexpr float TRAP_HALF_WIDTH = 1.2f;
constexpr float TRAP_HEIGHT = 2.6f;
// A stickman's height, whose head must show below the HUD where it spawns.
constexpr float STICKMAN_HEIGHT = 1.8f;

struct LevelSceneFile {
    int index;
    std::string file;
};

[[maybe_unused]] void PrintTo(const LevelSceneFile& level, std::ostream* os) {
    *os << level.file;
}

// The level scenes of the build list: every entry after the start scene.
std::vector<LevelSceneFile> LevelScenes() {
    std::ifstream in(ASSETS / "scenes" / "build.json");
    const auto build = nlohmann::json::parse(in, nullptr, false);
    std::vector<LevelSceneFile> levels;
    if (!build.is_object() || !build["scenes"].is_array()) return levels;
    for (size_t i = 1; i < build["scenes"].size(); ++i)
        levels.push_back({static_cast<int>(i), build["scenes"][i].get<std::string>()});
    return levels;
}

// One level scene loaded into its own engine and started.
struct LevelScene {
    explicit LevelScene(const LevelSceneFile& file) : level(file) {
        EXPECT_FALSE(LoadPhysicsSettings(t.engine, "data/physics.json"));
        EXPECT_FALSE(t.engine.LoadBuildList());
        const auto error = t.engine.LoadSceneNow(level.index);
        loaded = !error;
        EXPECT_TRUE(loaded) << error->Message();
        if (loaded) t.Frames(60); // started, the posts risen for the first post selection
    }

    template <class T> std::vector<T*> All() {
        std::vector<T*> out;
        t.scene().FindAll<T>(out, true);
        return out;
    }

    // The world point on screen, y down, or nothing behind the camera.
    static std::optional<glm::vec2> OnScreen(Camera& camera, const glm::vec3& world) {
        const glm::vec3 s = camera.WorldToScreenPoint(world);
        if (s.z <= 0.0f) return std::nullopt;
        return glm::vec2(s.x, s.y);
    }

    // The eight corners of a box collider in the world.
    static std::array<glm::vec3, 8> Corners(const BoxCollider& box) {
        std::array<glm::vec3, 8> corners;
        const glm::vec3 h = box.Size() * 0.5f;
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 local =
                box.Center() + glm::vec3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
            corners[static_cast<size_t>(i)] = box.GetTransform().TransformPoint(local);
        }
        return corners;
    }

    // The types register before the engine is made: its scene takes the systems they add.
    struct Registered {
        Registered() { test::RegisterGameTypes(); }
    } registered;
    test::TestEngine t{ASSETS};
    LevelSceneFile level;
    bool loaded = false;
};

void HoldsOneOfEachLevelComponent(LevelScene& s) {
    // The components a level's flow reaches through their static instances or finds once.
    const char* const single[] = {
        "GameStatesManager", "TimescaleManager",
        "TestLevelManager",  "SDKEvents",
        "HapticManager",     "TapKiller",
        "Tutorial",          "FinishMenu",
        "TrapsManager",      "WaveProgress",
        "SpawnersManager",   "EnemyDestination",
        "Shredder",          "PoolManager",
        "ShredderStars",     "CardsSelectorMenu",
        "ShopMenu",          "WalletController",
        "MoneyPuller",       "GamePause",
        "MenuManager",       "PostStatusController",
        "LevelNumberText",
    };
    std::vector<Component*> components;
    s.t.scene().FindAll<Component>(components, true);
    for (const char* type : single) {
        int count = 0;
        for (const Component* c : components)
            count += c->Type() && c->Type()->name == type;
        EXPECT_EQ(count, 1) << type;
    }
    EXPECT_NE(Camera::Main(s.t.scene()), nullptr);
    EXPECT_FALSE(s.All<Canvas>().empty());
    EXPECT_FALSE(s.All<EnemiesSpawner>().empty());

    const TrapsManager* traps = s.All<TrapsManager>().front();
    const int usable = traps->CurrentPostsCountData().PostCount;
    EXPECT_GE(static_cast<int>(traps->Posts().size()), usable) << "fewer posts than the level's post count";
    // The level number is the one the table gives this scene's place in the campaign.
    EXPECT_EQ(TestLevelManager::Instance()->TestLevel, s.level.index);
    EXPECT_EQ(GameStatesManager::Instance()->Stage(), LevelStages::TrapPostSelection);
}

// Whether a widget is one of the layers, offers and panels a player closes (or that only show)
// before a wave: the card offer, the shop, the tutorial, the menus, the wallet, the finish screen,
// the campaign's end panel, and the resume countdown, which counts over a frozen game.
bool ClosedDuringAWave(SceneObject& widget) {
    return widget.Get<CardsSelectorMenu>() || widget.Get<ShopMenu>() || widget.Get<Tutorial>() ||
           widget.Get<MenuController>() || widget.Get<WalletController>() || widget.Get<FinishMenu>() ||
           widget.Get<CampaignCompleteMenu>() || widget.Name() == "Countdown";
}

// The HUD as laid out on the canvas's screen, in pixels: every widget a wave shows. Full-screen
// widgets are layers (shades, tap catchers, the menus' holder): the widgets in them count, they do
// not.
void CollectHud(Canvas& canvas, SceneObject& object, std::vector<std::pair<std::string, UiBox>>& hud) {
    for (Transform* childTransform : object.GetTransform().Children()) {
        SceneObject* child = &childTransform->Object();
        const UiRect* rect = child->Get<UiRect>();
        if (!rect || ClosedDuringAWave(*child)) continue;
        if (rect->AnchorMin() == glm::vec2(0.0f) && rect->AnchorMax() == glm::vec2(1.0f)) {
            CollectHud(canvas, *child, hud);
            continue;
        }
        const UiBox box = rect->CanvasBox();
        const glm::vec2 a = canvas.ToPixels(box.min), b = canvas.ToPixels(box.max);
        if (a.x != b.x && a.y != b.y) hud.push_back({child->Path(), UiBox{glm::min(a, b), glm::max(a, b)}});
    }
}

std::vector<std::pair<std::string, UiBox>> Hud(Canvas& canvas) {
    std::vector<std::pair<std::string, UiBox>> hud;
    CollectHud(canvas, canvas.Object(), hud);
    return hud;
}

bool OnScreen(glm::vec2 at, glm::vec2 screen) {
    return at.x >= 0 && at.y >= 0 && at.x <= screen.x && at.y <= screen.y;
}

void EveryPostTakesAThumbsTapClearOfTheHud(LevelScene& s) {
    Camera* camera = Camera::Main(s.t.scene());
    ASSERT_NE(camera, nullptr);
    const std::vector<TrapPost*> posts = s.All<TrapPost>();
    ASSERT_FALSE(posts.empty());
    Canvas* canvas = s.All<Canvas>().front();

    for (const glm::vec2 screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        camera->SetViewport(screen);
        canvas->SetViewport(screen);
        const auto hud = Hud(*canvas);
        PhysicsSystem& physics = PhysicsSystem::Of(s.t.scene());
        physics.SyncTransforms();
        const LayerMask tap = LayerMask::Of(Layers::FromName("Tap"));
        const float thumb = THUMB_RADIUS_SHARE * screen.x;
        for (TrapPost* post : posts) {
            SCOPED_TRACE(post->Object().Path());
            const BoxCollider* box = post->Object().Get<BoxCollider>();
            ASSERT_NE(box, nullptr) << "a post without its tap collider";
            const auto centre =
                LevelScene::OnScreen(*camera, box->GetTransform().TransformPoint(box->Center()));
            ASSERT_TRUE(centre.has_value());
            for (int k = 0; k <= 8; ++k) {
                const float angle = static_cast<float>(k) * 0.785398f;
                const glm::vec2 at = *centre + (k == 8 ? glm::vec2(0.0f)
                                                       : thumb * glm::vec2(std::cos(angle), std::sin(angle)));
                EXPECT_TRUE(OnScreen(at, screen)) << "off screen at " << at.x << "," << at.y;
                for (const auto& [name, widget] : hud)
                    EXPECT_FALSE(widget.Contains(at)) << "under " << name << " at " << at.x << "," << at.y;
                const Ray ray = camera->ScreenPointToRay(at);
                const auto hit =
                    physics.Raycast(ray.origin, ray.direction, TrapsManager::TAP_RAY_LENGTH, tap, true);
                EXPECT_TRUE(hit && hit->collider == box)
                    << "a tap at " << at.x << "," << at.y << " misses the post";
            }
        }
    }
}

// The room of a trap standing at `foot` (on the ground, facing any way) is on screen.
void ExpectTrapRoomOnScreen(Camera& camera, glm::vec3 foot, glm::vec2 screen) {
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            foot + glm::vec3(i & 1 ? TRAP_HALF_WIDTH : -TRAP_HALF_WIDTH, i & 2 ? TRAP_HEIGHT : 0.0f,
                             i & 4 ? TRAP_HALF_WIDTH : -TRAP_HALF_WIDTH);
        const auto at = LevelScene::OnScreen(camera, corner);
        ASSERT_TRUE(at.has_value());
        EXPECT_TRUE(OnScreen(*at, screen))
            << "a trap at " << foot.x << "," << foot.z << " is cut off at " << at->x << "," << at->y;
    }
}

void EveryPostAndRailShowsItsWholeTrap(LevelScene& s) {
    Camera* camera = Camera::Main(s.t.scene());
    ASSERT_NE(camera, nullptr);
    for (const glm::vec2 screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        camera->SetViewport(screen);
        for (TrapPost* post : s.All<TrapPost>()) {
            SCOPED_TRACE(post->Object().Path());
            glm::vec3 foot = post->GetTransform().Position();
            foot.y = 0.0f;
            ExpectTrapRoomOnScreen(*camera, foot, screen);
        }
        // A railed post travels through its rail's control points' hull, which the screen holds
        // when it holds every point.
        for (BezierPoint* point : s.All<BezierPoint>()) {
            SCOPED_TRACE(point->Object().Path());
            glm::vec3 foot = point->GetTransform().Position();
            foot.y = 0.0f;
            ExpectTrapRoomOnScreen(*camera, foot, screen);
        }
    }
}

void EverySpawnPointShowsBelowTheHud(LevelScene& s) {
    Camera* camera = Camera::Main(s.t.scene());
    ASSERT_NE(camera, nullptr);
    Canvas* canvas = s.All<Canvas>().front();
    for (const glm::vec2 screen : SCREENS) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        camera->SetViewport(screen);
        canvas->SetViewport(screen);
        const auto hud = Hud(*canvas);
        for (const EnemiesSpawner* spawner : s.All<EnemiesSpawner>()) {
            SCOPED_TRACE(spawner->Object().Path());
            const glm::vec3 p = spawner->GetTransform().Position();
            const glm::vec3 side = spawner->GetTransform().Right() * (spawner->SpawnRange() * 0.5f);
            // Where stickmen appear, feet and heads, across the spawn range.
            for (const glm::vec3 foot : {p - side, p, p + side})
                for (const float height : {0.0f, STICKMAN_HEIGHT}) {
                    const auto at = LevelScene::OnScreen(*camera, foot + glm::vec3(0, height, 0));
                    ASSERT_TRUE(at.has_value());
                    EXPECT_TRUE(OnScreen(*at, screen)) << "off screen at " << at->x << "," << at->y;
                    for (const auto& [name, widget] : hud)
                        EXPECT_FALSE(widget.Contains(*at))
                            << "under " << name << " at " << at->x << "," << at->y;
                }
        }
    }
}

void HoldsAPostIconForEveryPost(LevelScene& s) {
    const std::vector<PostStatusController*> rows = s.All<PostStatusController>();
    ASSERT_EQ(rows.size(), 1u);
    std::vector<Icon*> icons;
    rows.front()->Object().FindAllInSubtree<Icon>(icons, true);
    const TrapsManager* traps = s.All<TrapsManager>().front();
    EXPECT_GE(static_cast<int>(icons.size()), traps->CurrentPostsCountData().PostCount);
    // Every post the level may use shows its icon.
    int shown = 0;
    for (const Icon* icon : icons)
        shown += icon->Object().ActiveSelf();
    EXPECT_EQ(shown, traps->CurrentPostsCountData().PostCount);
}

void EverySpawnPointHasAPathToTheWholeFinish(LevelScene& s) {
    const NavigationSystem* navigation = s.t.scene().FindSystem<NavigationSystem>();
    ASSERT_NE(navigation, nullptr);
    const NavMesh* mesh = navigation->Mesh();
    ASSERT_NE(mesh, nullptr) << navigation->LastError();
    const EnemyDestination* finish = EnemyDestination::Instance();
    ASSERT_NE(finish, nullptr);
    const glm::vec3 ends[] = {finish->LeftBound(), (finish->LeftBound() + finish->RightBound()) * 0.5f,
                              finish->RightBound()};
    for (const EnemiesSpawner* spawner : s.All<EnemiesSpawner>()) {
        SCOPED_TRACE(spawner->Object().Path());
        const glm::vec3 p = spawner->GetTransform().Position();
        const glm::vec3 side = spawner->GetTransform().Right() * (spawner->SpawnRange() * 0.5f);
        for (const glm::vec3 from : {p - side, p, p + side})
            for (const glm::vec3& to : ends) {
                std::vector<glm::vec3> corners;
                bool partial = false;
                ASSERT_TRUE(mesh->FindPath(from, to, corners, &partial))
                    << "no navmesh under " << from.x << "," << from.z << " or " << to.x << "," << to.z;
                EXPECT_FALSE(partial) << "from " << from.x << "," << from.z << " to " << to.x << "," << to.z;
            }
    }
}

void TheCameraShowsTheWholeTrackAndTheShredder(LevelScene& s) {
    Camera* camera = Camera::Main(s.t.scene());
    ASSERT_NE(camera, nullptr);
    const NavigationSystem* navigation = s.t.scene().FindSystem<NavigationSystem>();
    ASSERT_NE(navigation, nullptr);
    const NavMesh* mesh = navigation->Mesh();
    ASSERT_NE(mesh, nullptr);
    // The walkable surface (every corner of the navmesh) and the shredder's catch box.
    std::vector<glm::vec3> points = mesh->Triangles();
    const Shredder* shredder = s.All<Shredder>().front();
    const BoxCollider* pit = shredder->Object().Get<BoxCollider>();
    ASSERT_NE(pit, nullptr);
    for (const glm::vec3& c : LevelScene::Corners(*pit))
        points.push_back(c);

    for (const glm::vec2 screen : SCREENS) {
        camera->SetViewport(screen);
        for (const glm::vec3& p : points) {
            const auto s = LevelScene::OnScreen(*camera, p);
            ASSERT_TRUE(s.has_value()) << "behind the camera: " << p.x << "," << p.y << "," << p.z;
            EXPECT_TRUE(s->x >= 0 && s->y >= 0 && s->x <= screen.x && s->y <= screen.y)
                << "at " << screen.x << "x" << screen.y << " the point " << p.x << "," << p.y << "," << p.z
                << " is drawn at " << s->x << "," << s->y;
        }
    }
}

// Every level of the build list, each in an engine of its own; the list is read when the test
// runs, so a level added to it is checked without a rebuild.
void ForEachLevel(void (*check)(LevelScene&)) {
    const std::vector<LevelSceneFile> levels = LevelScenes();
    ASSERT_FALSE(levels.empty()) << "the build list has no level scene";
    for (const LevelSceneFile& file : levels) {
        SCOPED_TRACE(file.file);
        LevelScene scene(file);
        if (scene.loaded) check(scene);
    }
}

TEST(LevelScenes, HoldsOneOfEachLevelComponent) {
    ForEachLevel(HoldsOneOfEachLevelComponent);
}

TEST(LevelScenes, EveryPostTakesAThumbsTapClearOfTheHud) {
    ForEachLevel(EveryPostTakesAThumbsTapClearOfTheHud);
}

TEST(LevelScenes, EveryPostAndRailShowsItsWholeTrap) {
    ForEachLevel(EveryPostAndRailShowsItsWholeTrap);
}

TEST(LevelScenes, EverySpawnPointShowsBelowTheHud) {
    ForEachLevel(EverySpawnPointShowsBelowTheHud);
}

TEST(LevelScenes, HoldsAPostIconForEveryPost) {
    ForEachLevel(HoldsAPostIconForEveryPost);
}

TEST(LevelScenes, EverySpawnPointHasAPathToTheWholeFinish) {
    ForEachLevel(EverySpawnPointHasAPathToTheWholeFinish);
}

TEST(LevelScenes, TheCameraShowsTheWholeTrackAndTheShredder) {
    ForEachLevel(TheCameraShowsTheWholeTrackAndTheShredder);
}

} // namespace
} // namespace tl
