// render_demo: draws the demo frame and writes it to a PNG (offscreen by default), or shows it in
// a window with --window (F1 toggles the debug overlay, F11 fullscreen, Esc quits). With --scene
// it loads scene files (names under --assets, default the repository's assets folder) and draws
// them through the render components and the canvas collector after --frames frames.
//
//   render_demo [out.png] [--size WxH] [--window] [--overlay] [--gles]
//               [--assets DIR] [--scene FILE]... [--frames N]

#include "platform/log/Log.h"
#include "platform/particles/RegisterParticleTypes.h"
#include "platform/render/CanvasCollector.h"
#include "platform/render/Font.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RegisterRenderTypes.h"
#include "platform/render/RenderList.h"
#include "platform/render/SceneCollector.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlDebugOverlay.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/demo/DemoFrame.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/RegisterUiTypes.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace tl;

// Parses the options, brings up window, atlas, font, renderer and overlay, then repeats one loop
// that fills the list, renders it and draws the overlay on top. Offscreen, the loop ends once the
// PNG is written; in a window it runs until quit. Locals are destroyed in reverse order, so the
// renderer goes while the window's context still exists, and before the atlas and font it was
// built from. The exit code is 2 for a malformed --size, 1 when setup, loading or writing fails,
// and 0 otherwise.
int main(int argc, char** argv) {
    std::string output = "render_demo.png";
    int width = 540, height = 960;
    bool windowed = false, overlay = false, gles = false;
    std::string assets = std::string(TRAPLINE_SOURCE_DIR) + "/assets";
    std::vector<std::string> scenes;
    int frames = 1;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
            // Both numbers must be read: "540x960" gives 2 and passes, "540" gives 1 and is
            // refused.
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) {
                Log::Error("--size wants WxH, got {}", argv[i]);
                return 2;
            }
        } else if (!std::strcmp(argv[i], "--window")) {
            windowed = true;
        } else if (!std::strcmp(argv[i], "--overlay")) {
            overlay = true;
        } else if (!std::strcmp(argv[i], "--gles")) {
            gles = true;
        } else if (!std::strcmp(argv[i], "--assets") && i + 1 < argc) {
            assets = argv[++i];
        } else if (!std::strcmp(argv[i], "--scene") && i + 1 < argc) {
            // --scene may be repeated; the files are later loaded in this order into the same
            // engine scene.
            scenes.push_back(argv[++i]);
        } else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
            // atoi turns text that is not a number into 0, and max lifts that to 1, so at least
            // one frame is run.
            frames = std::max(1, std::atoi(argv[++i]));
        } else {
            // Whatever matched no option is taken as the output path; with several, the last one
            // wins.
            output = argv[i];
        }
    }

    WindowOptions options;
    options.width = width;
    options.height = height;
    options.offscreen = !windowed;
    options.gles = gles;
    options.title = "Trapline render demo";
    std::string error;
    auto window = GlWindow::Create(options, &error);
    if (!window) {
        Log::Error("{}", error);
        return 1;
    }
    Log::Info("GL: {}", window->Description());

    SpriteAtlas sprites;
    Font font;
    // The atlas comes from the source tree, so --assets moves the scene files but not the sprites.
    // The || stops at the first failure, which leaves that step's message in error.
    if (!sprites.LoadFile(std::string(TRAPLINE_SOURCE_DIR) + "/assets/ui/sprites.json", &error) ||
        !font.LoadDefault(true, &error)) {
        Log::Error("{}", error);
        return 1;
    }
    GlRenderer renderer(MeshLibrary::Shared(), sprites, font);
    if (!renderer.Initialize(&error)) {
        Log::Error("{}", error);
        return 1;
    }
    GlDebugOverlay debug;
    // A missing overlay is only a warning: the picture can still be made without it.
    if (!debug.Initialize(*window, &error)) Log::Warning("no debug overlay: {}", error);
    debug.SetVisible(overlay);

    // Scenes go through the engine: frames run, then the collectors fill the list.
    std::unique_ptr<Engine> engine;
    // The types are registered before any file is loaded, so that the loader can find the ones a
    // scene names.
    if (!scenes.empty()) {
        RegisterRenderTypes();
        RegisterUiTypes();
        RegisterParticleTypes();
        const auto data = std::filesystem::temp_directory_path() / "trapline-render-demo";
        engine = std::make_unique<Engine>(EngineSettings{assets, data});
        for (const std::string& file : scenes) {
            if (auto loadError = SceneLoader(engine->GetScene(), engine->Assets()).LoadScene(file)) {
                Log::Error("{}", loadError->Message());
                return 1;
            }
        }
        // Starts at 1 because the draw loop below runs a frame of its own before collecting. With
        // --frames 10, nine run here and the tenth there; an offscreen run with the overlay adds
        // an eleventh, as it goes through the loop twice.
        for (int i = 1; i < frames; ++i)
            engine->Frame(1.0f / 60.0f);
    }
    CanvasCollector canvases;

    RenderList list;
    DebugOverlayInfo info;
    info.line = "stage: demo";
    // ImGui sizes auto-fitting windows on their first frame and shows them from the second.
    int offscreenFrames = overlay ? 2 : 1;
    bool running = true;
    while (running) {
        const auto start = std::chrono::steady_clock::now();
        // Asked for on each pass, since the window can be resized or switched to fullscreen
        // between frames.
        const glm::ivec2 size = window->DrawableSize();
        if (engine) {
            engine->Frame(1.0f / 60.0f);
            // The list is reused, so the last frame's items go first. Both collectors then fill
            // the same list; clearing between them would drop the scene's items.
            list.Clear();
            SceneCollector::Collect(engine->GetScene(), list);
            canvases.Collect(engine->GetScene(), list, glm::vec2(size), sprites);
        } else {
            DemoFrame::Build(list, MeshLibrary::Shared(), sprites, glm::vec2(size));
        }
        renderer.Render(list, size);
        // The counts are taken after Render and before the overlay is drawn, so the overlay shows
        // the figures of the frame beneath it.
        info.drawCalls = renderer.Stats().drawCalls;
        info.objects = int(list.Meshes().size());
        debug.Draw(info);
        // Set after debug.Draw, so the overlay shows the time of the pass before. The measure
        // covers building, rendering and the overlay, but neither the swap nor the PNG.
        info.frameMilliseconds =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
        // With the overlay the counter goes from 2 to 1 and the loop repeats, then from 1 to 0 and
        // the image is written. Without it the first pass already reaches 0.
        if (!windowed && --offscreenFrames > 0) continue;
        if (!windowed) {
            // Read before any Swap, because a back buffer's contents are undefined after one, and
            // after debug.Draw so that the overlay can be in the picture.
            const Bitmap image = renderer.ReadPixels(size);
            if (!image.WritePng(output, &error)) {
                Log::Error("{}", error);
                return 1;
            }
            const RenderStats& s = renderer.Stats();
            Log::Info(
                "wrote {} ({}x{}): {} draw calls, {} mesh instances, {} triangles, {} glyphs, {:.1f} ms",
                output, size.x, size.y, s.drawCalls, s.meshInstances, s.triangles, s.glyphs,
                info.frameMilliseconds);
            break;
        }
        window->Swap();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // An event the overlay reports as its own goes no further, so the keys below do not
            // react to it.
            if (debug.ProcessEvent(event)) continue;
            if (event.type == SDL_QUIT) running = false;
            if (event.type == SDL_KEYDOWN) {
                if (event.key.keysym.sym == SDLK_ESCAPE) running = false;
                if (event.key.keysym.sym == SDLK_F1) debug.SetVisible(!debug.Visible());
                if (event.key.keysym.sym == SDLK_F11) window->ToggleFullscreen();
            }
        }
    }
    return 0;
}
