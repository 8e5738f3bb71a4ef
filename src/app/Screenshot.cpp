#include "app/Screenshot.h"

#include "app/DesktopFrontEnd.h"
#include "app/GameRun.h"
#include "platform/log/Log.h"
#include "platform/render/Bitmap.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/scene/Engine.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace tl {

namespace {
constexpr float FRAME_DELTA = 1.0f / 60.0f;
constexpr int DEFAULT_SCREENSHOT_FRAMES = 60;
using WallClock = std::chrono::steady_clock;
} // namespace

int RunScreenshot(const CommandLine& options) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    FrontEndOptions view;
    view.width = options.width;
    view.height = options.height;
    view.offscreen = true;
    view.assetsFolder = options.assetsDir;
    // Data errors come first: they need no GL context to be reported.
    std::unique_ptr<GameRun> run = GameRun::Start(options);
    if (!run) return 1;
    Engine& engine = run->GetEngine();
    std::string error;
    FrontEndFailure failure = FrontEndFailure::None;
    std::unique_ptr<DesktopFrontEnd> frontEnd = DesktopFrontEnd::Create(view, &error, &failure);
    if (!frontEnd) {
        if (failure == FrontEndFailure::Data)
            std::fprintf(stderr, "trapline: %s\n", error.c_str());
        else
            std::fprintf(stderr, "trapline: no offscreen GL context for the screenshot: %s\n", error.c_str());
        return 1;
    }
    frontEnd->BakeTrapIcons();

    // Each frame is waited for. Software GL queues a frame's commands and its streamed buffers
    // until something waits on them or presents, and an offscreen surface never presents: without
    // the wait, thousands of frames pile up in memory (2.5 GB after 2600 frames).
    engine.SetRenderHook([&] {
        frontEnd->Draw(engine.GetScene());
        glFinish();
    });
    const int frames = options.frames >= 0 ? std::max(options.frames, 1) : DEFAULT_SCREENSHOT_FRAMES;
    const glm::vec2 screen = frontEnd->WindowSize();
    const auto start = WallClock::now();
    for (int i = 0; i < frames; ++i)
        if (!run->Step(FRAME_DELTA, screen)) return 1;
    if (!run->Finish()) return 1;
    // Software GL draws on worker threads behind the calls; reading the frame back waits for
    // all of it, so the time per frame counts the drawing too.
    const Bitmap image = frontEnd->ReadFrame();
    const double milliseconds = std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
    if (!image.WritePng(options.screenshotFile, &error)) {
        std::fprintf(stderr, "trapline: %s\n", error.c_str());
        return 1;
    }
    Log::Info("wrote {} ({}x{}) after {} frames: {:.2f} ms a frame drawn, {} draw calls, {} triangles",
              options.screenshotFile, image.Width(), image.Height(), frames, milliseconds / frames,
              frontEnd->Stats().drawCalls, frontEnd->Stats().triangles);
    return 0;
}

} // namespace tl
