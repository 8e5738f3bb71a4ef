// Render-side cost per frame at the game's load (300 stickmen of 6 parts, shadows, a HUD):
// filling the RenderList from the scene (runs every frame, window or not), and drawing it on
// the offscreen context (llvmpipe: software GL, so the figure is an upper bound, not a GPU's).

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

#include <benchmark/benchmark.h>

#include <filesystem>

using namespace tl;

namespace {

constexpr int STICKMEN = 300;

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
        for (const char* limb : {"Head", "ArmL", "ArmR", "LegL", "LegR"}) scene.CreateObject(limb, &hips);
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
    auto engine = MakeCrowd();
    RenderList list;
    for (auto _ : state) {
        list.Clear();
        SceneCollector::Collect(engine->GetScene(), list);
        benchmark::DoNotOptimize(list.Meshes().data());
    }
    state.counters["instances"] = double(list.Meshes().size());
}
BENCHMARK(BM_CollectCrowd)->Unit(benchmark::kMicrosecond);

void BM_DrawCrowdOffscreen(benchmark::State& state) {
    const glm::ivec2 size(int(state.range(0)), int(state.range(0)) * 16 / 9);
    WindowOptions options;
    options.width = size.x;
    options.height = size.y;
    options.offscreen = true;
    std::string error;
    auto window = GlWindow::Create(options, &error);
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    SpriteAtlas sprites;
    Font font;
    if (!sprites.LoadFile(std::string(TRAPLINE_SOURCE_DIR) + "/assets/ui/sprites.json", &error) ||
        !font.LoadDefault(true, &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto engine = MakeCrowd();
    GlRenderer renderer(MeshLibrary::Shared(), sprites, font);
    if (!renderer.Initialize(&error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // The crowd plus the demo's HUD for a realistic amount of UI.
    RenderList hud;
    DemoFrame::Build(hud, MeshLibrary::Shared(), sprites, glm::vec2(size));
    RenderList list;
    for (auto _ : state) {
        list.Clear();
        SceneCollector::Collect(engine->GetScene(), list);
        for (const auto& e : hud.UiOrder()) {
            if (e.kind == RenderList::UiKind::Quad) list.AddUiQuad(hud.UiQuads()[e.index]);
            else list.AddUiText(hud.UiTexts()[e.index]);
        }
        renderer.Render(list, size);
        window->Swap(); // waits for the frame to finish
    }
    state.counters["draw_calls"] = renderer.Stats().drawCalls;
    state.counters["instances"] = renderer.Stats().meshInstances;
}
BENCHMARK(BM_DrawCrowdOffscreen)->Arg(270)->Arg(540)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
