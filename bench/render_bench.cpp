// Render-side cost per frame at the game's load (300 stickmen of 6 parts, shadows, a HUD):
// filling the RenderList from the scene (runs every frame, window or not), and drawing it on
// the offscreen context (llvmpipe: software GL, so the figure is an upper bound, not a GPU's).
// BM_DrawLevelOne draws level 1 itself mid-wave with 300 of its stickmen, as a screenshot does
// (set TRAPLINE_BENCH_SHOT=file.png to keep its last frame). Counters: allocs_per_iter (heap
// allocations per frame), triangles drawn, and stickman_triangles, one stickman's whole body.

#include "AllocationCounter.h"

#include "core/GameStatesManager.h"
#include "enemies/Enemy.h"
#include "enemies/PoolManager.h"
#include "platform/log/Log.h"
#include "platform/outside/Platform.h"
#include "platform/render/Bitmap.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/CanvasCollector.h"
#include "platform/render/DirectionalLight.h"
#include "platform/render/Font.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/PartsRenderer.h"
#include "platform/render/RenderList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/demo/DemoFrame.h"
#include "platform/scene/Engine.h"
#include "screens/ShopMenu.h"

#include "support/AllTypes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace tl;

namespace {

constexpr int STICKMEN = 300;

// Heap allocations per iteration, counted from here to Report.
class Allocations {
public:
    Allocations() : _start(bench::g_allocations.load()) {}
    void Report(benchmark::State& state) const {
        state.counters["allocs_per_iter"] = benchmark::Counter(
            static_cast<double>(bench::g_allocations.load() - _start), benchmark::Counter::kAvgIterations);
    }

private:
    long long _start;
};

// An offscreen context of `size` with the game's sprites, the default font and a renderer on
// them. When any of them cannot be made the benchmark is skipped with the reason and `renderer`
// stays empty.
struct OffscreenDrawing {
    OffscreenDrawing(benchmark::State& state, glm::ivec2 size) {
        WindowOptions options;
        options.width = size.x;
        options.height = size.y;
        options.offscreen = true;
        std::string error;
        window = GlWindow::Create(options, &error);
        if (!window ||
            !sprites.LoadFile(std::string(TRAPLINE_SOURCE_DIR) + "/assets/ui/sprites.json", &error) ||
            !font.LoadDefault(true, &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto made = std::make_unique<GlRenderer>(MeshLibrary::Shared(), sprites, font);
        if (!made->Initialize(&error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        renderer = std::move(made);
    }
    std::unique_ptr<GlWindow> window;
    SpriteAtlas sprites;
    Font font;
    std::unique_ptr<GlRenderer> renderer;
};

// A scene of stickmen: a PartsRenderer over a small node tree, a blob shadow each.
std::unique_ptr<Engine> MakeCrowd() {
    auto engine = std::make_unique<Engine>(
        EngineSettings{std::string(TRAPLINE_SOURCE_DIR) + "/assets", std::filesystem::temp_directory_path()});
    Scene& scene = engine->GetScene();
    SceneObject& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition({0, 9, -8});
    camera.GetTransform().LookAt({0, 0, 10});
    camera.Add<Camera>();
    scene.CreateObject("Sun").Add<DirectionalLight>();
    for (int i = 0; i < STICKMEN; ++i) {
        SceneObject& man = scene.CreateObject("Stickman");
        man.GetTransform().SetPosition({float(i % 15) * 0.5f - 3.5f, 0, float(i / 15) * 0.8f});
        SceneObject& hips = scene.CreateObject("Hips", &man);
        hips.GetTransform().SetLocalPosition({0, 0.9f, 0});
        for (const char* limb : {"Head", "ArmL", "ArmR", "LegL", "LegR"})
            scene.CreateObject(limb, &hips);
        std::vector<MeshPart> parts;
        const char* nodes[] = {"Hips", "Hips/Head", "Hips/ArmL", "Hips/ArmR", "Hips/LegL", "Hips/LegR"};
        for (int k = 0; k < 6; ++k) {
            MeshPart p;
            p.node = nodes[k];
            p.mesh.shape = k == 1 ? "sphere" : "capsule";
            p.mesh.radius = k == 0 ? 0.18f : 0.06f;
            p.mesh.height = 0.6f;
            p.mesh.segments = 12;
            p.mesh.rings = 4;
            p.material = k == 1 ? 1 : 0;
            parts.push_back(p);
        }
        PartsRenderer& body = man.Add<PartsRenderer>();
        body.SetParts(std::move(parts));
        body.GetMaterial(0).SetMainColor({float(i % 3) / 2.0f, 0.4f, 0.9f, 1});
        body.GetMaterial(1).SetMainColor({1.0f, 0.85f, 0.7f, 1});
        man.Add<BlobShadow>();
    }
    engine->Frame(1.0f / 60.0f);
    return engine;
}

void BM_CollectCrowd(benchmark::State& state) {
    Platform platform; // made before the engine, gone after it
    auto engine = MakeCrowd();
    RenderList list;
    SceneCollector::Collect(engine->GetScene(), list); // the list's buffers grow once
    const Allocations allocations;
    for (auto _ : state) {
        list.Clear();
        SceneCollector::Collect(engine->GetScene(), list);
        benchmark::DoNotOptimize(list.Meshes().data());
    }
    allocations.Report(state);
    state.counters["instances"] = double(list.Meshes().size());
}
BENCHMARK(BM_CollectCrowd)->Unit(benchmark::kMicrosecond);

void BM_DrawCrowdOffscreen(benchmark::State& state) {
    const glm::ivec2 size(int(state.range(0)), int(state.range(0)) * 16 / 9);
    OffscreenDrawing drawing(state, size);
    if (!drawing.renderer) return;
    GlRenderer& renderer = *drawing.renderer;
    const SpriteAtlas& sprites = drawing.sprites;
    Platform platform; // made before the engine, gone after it
    auto engine = MakeCrowd();
    // The crowd plus the demo's HUD for a realistic amount of UI.
    RenderList hud;
    DemoFrame::Build(hud, MeshLibrary::Shared(), sprites, glm::vec2(size));
    RenderList list;
    auto frame = [&] {
        list.Clear();
        SceneCollector::Collect(engine->GetScene(), list);
        for (const auto& e : hud.UiOrder()) {
            if (e.kind == RenderList::UiKind::Quad)
                list.AddUiQuad(hud.UiQuads()[e.index]);
            else
                list.AddUiText(hud.UiTexts()[e.index]);
        }
        renderer.Render(list, size);
        drawing.window->Swap(); // waits for the frame to finish
    };
    frame();
    const Allocations allocations;
    for (auto _ : state)
        frame();
    allocations.Report(state);
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = renderer.Stats().meshInstances;
}
BENCHMARK(BM_DrawCrowdOffscreen)->Arg(270)->Arg(540)->Unit(benchmark::kMillisecond);

// Triangles of one stickman's whole body as the level draws it.
int StickmanTriangles(const Enemy& stickman) {
    int triangles = 0;
    std::vector<PartsRenderer*> bodies;
    stickman.Object().FindAllInSubtree<PartsRenderer>(bodies);
    for (const PartsRenderer* body : bodies) {
        for (const MeshPart& part : body->Parts())
            if (const MeshData* mesh = MeshLibrary::Shared().Mesh(part.mesh.Resolve(MeshLibrary::Shared())))
                triangles += static_cast<int>(mesh->indices.size() / 3);
    }
    return triangles;
}

void BM_DrawLevelOne(benchmark::State& state) {
    const glm::ivec2 size(int(state.range(0)), int(state.range(0)) * 16 / 9);
    OffscreenDrawing drawing(state, size);
    if (!drawing.renderer) return;
    GlRenderer& renderer = *drawing.renderer;
    const SpriteAtlas& sprites = drawing.sprites;
    Log::SetLevel(LogLevel::Error);
    const auto data = std::filesystem::temp_directory_path() / "trapline-render-bench";
    Platform platform; // made before the engine, gone after it
    Engine engine(
        EngineSettings{std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets", data, "scenes/build.json", 7});
    if (const auto error = test::LoadGameLevel(engine, 1)) {
        state.SkipWithError(("level 1 does not load: " + *error).c_str());
        return;
    }
    engine.Frame(1.0f / 60.0f);
    // The level opens with its shop over the track; a player closes it before the wave.
    std::vector<ShopMenu*> shops;
    engine.GetScene().FindAll<ShopMenu>(shops);
    for (ShopMenu* shop : shops)
        shop->Hide();
    GameStatesManager::Instance()->CallEnemiesWaveStart();
    Random placement(3);
    Enemy* first = nullptr;
    // TRAPLINE_BENCH_CROWD=N draws N stickmen instead, to look at a crowd far past a level's.
    const char* crowd = std::getenv("TRAPLINE_BENCH_CROWD");
    const int stickmen = crowd ? std::max(1, std::atoi(crowd)) : STICKMEN;
    for (int i = 0; i < stickmen; ++i) {
        Enemy* e = PoolManager::Instance()->GetStickman();
        const glm::vec3 p{placement.Range(-3.0f, 3.0f), 0.0f, placement.Range(0.5f, 30.0f)};
        e->Spawn(p, {p.x * 0.5f, 0.0f, 38.5f}, 50);
        if (!first) first = e;
    }
    for (int i = 0; i < 60; ++i) // the crowd under way
        engine.Frame(1.0f / 60.0f);

    RenderList list;
    CanvasCollector canvases;
    auto frame = [&] {
        list.Clear();
        SceneCollector::Collect(engine.GetScene(), list);
        canvases.Collect(engine.GetScene(), list, glm::vec2(size), sprites);
        renderer.Render(list, size);
        drawing.window->Swap();
    };
    frame();
    const Allocations allocations;
    for (auto _ : state)
        frame();
    allocations.Report(state);
    if (const char* shot = std::getenv("TRAPLINE_BENCH_SHOT"))
        if (std::string error; !renderer.ReadPixels(size).WritePng(shot, &error)) Log::Error("{}", error);
    // TRAPLINE_BENCH_FRAMES=prefix keeps the next four frames of play as prefix-0.png .. -3.png,
    // to see the crowd move from one frame to the next.
    if (const char* prefix = std::getenv("TRAPLINE_BENCH_FRAMES"))
        for (int k = 0; k < 4; ++k) {
            engine.Frame(1.0f / 60.0f);
            frame();
            const std::string file = std::string(prefix) + "-" + std::to_string(k) + ".png";
            if (std::string error; !renderer.ReadPixels(size).WritePng(file, &error)) Log::Error("{}", error);
        }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["stickman_triangles"] = StickmanTriangles(*first);
}
BENCHMARK(BM_DrawLevelOne)->Arg(540)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
