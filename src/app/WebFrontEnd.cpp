#include "app/WebFrontEnd.h"

#include "app/BotTargets.h"
#include "app/DesktopFrontEnd.h"
#include "app/GameRun.h"
#include "app/MixerAudio.h"
#include "platform/log/Log.h"
#include "platform/outside/Audio.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/UiSystem.h"
#include "ui/AppearController.h"

#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tl {

namespace {
// The events record goes to the in-memory file system; the page gets each line as it is written.
constexpr const char* EVENTS_FILE = "/tmp/trapline-events.jsonl";
constexpr double FIRST_FRAME_SECONDS = 1.0 / 60.0;
constexpr float FRAME_TIME_SMOOTHING = 0.1f;
constexpr size_t EVENT_BUFFER_BYTES = 64 * 1024;

// Everything a browser frame needs; it lives for the rest of the page's life.
struct WebGame {
    Platform platform; // made first, gone last
    std::unique_ptr<GameRun> run;
    std::unique_ptr<DesktopFrontEnd> frontEnd;
    std::FILE* events = nullptr; // reads the events record behind its writer
    std::string pending;         // the part of a line written so far
    double last = 0.0;           // milliseconds, the page's clock
    float smoothed = float(FIRST_FRAME_SECONDS * 1000.0);
    uint64_t storedChanges = 0;
    std::string tapTargets; // the texts the page's test calls last returned
    std::string widgetPoint;
};

// Hands the events record's new complete lines to the page's script.
void ForwardEvents(WebGame& game) {
    if (!game.events) return;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, game.events)) > 0)
        game.pending.append(buffer, n);
    std::clearerr(game.events); // more comes after this end
    size_t start = 0;
    for (size_t end; (end = game.pending.find('\n', start)) != std::string::npos; start = end + 1) {
        game.pending[end] = '\0';
        EM_ASM(
            {
                if (Module.onGameEvent) Module.onGameEvent(UTF8ToString($0));
            },
            game.pending.data() + start);
    }
    game.pending.erase(0, start);
}

// A save, a preference or an identity file changed: the page copies the data folder to IndexedDB.
void SyncSavesWhenChanged(WebGame& game) {
    const uint64_t changes = StoredFileChanges();
    if (changes == game.storedChanges) return;
    game.storedChanges = changes;
    EM_ASM({
        if (Module.syncSaves) Module.syncSaves();
    });
}

int StartFailed() {
    EM_ASM({
        if (Module.onGameFailed) Module.onGameFailed();
    });
    return 1;
}

void Frame(void* arg) {
    WebGame& game = *static_cast<WebGame*>(arg);
    Engine& engine = game.run->GetEngine();
    const double now = emscripten_get_now();
    const float delta = float((now - game.last) / 1000.0);
    game.last = now;
    game.smoothed += (delta * 1000.0f - game.smoothed) * FRAME_TIME_SMOOTHING;
    game.frontEnd->PumpEvents(engine);
    game.frontEnd->SetFrameMilliseconds(game.smoothed);
    const bool ok = game.run->Step(delta, game.frontEnd->WindowSize());
    ForwardEvents(game);
    SyncSavesWhenChanged(game);
    EM_ASM(
        {
            if (Module.onGameFrame) Module.onGameFrame($0);
        },
        delta * 1000.0);
    if (!ok) {
        emscripten_cancel_main_loop();
        EM_ASM({
            if (Module.onGameFault) Module.onGameFault();
        });
    }
}
WebGame* g_game = nullptr;
} // namespace

// For the page's tests: the screen points (window pixels) the built-in bot would tap now, as a
// JSON list of [x, y]: 0 the free posts, 1 the shown cards, 2 the consent screen's accept button,
// 3 the shop's close area. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trapline_tap_targets(int what) {
    if (!g_game || !g_game->run) return "[]";
    std::string& text = g_game->tapTargets;
    text = "[";
    Engine& engine = g_game->run->GetEngine();
    std::vector<glm::vec2> points;
    switch (what) {
    case 0:
        points = FreePostPoints(engine);
        break;
    case 1:
        points = ShownCardPoints(engine);
        break;
    case 2:
        points = ConsentButtonPoints(engine, true);
        break;
    case 3:
        points = ShopPoints(engine, false);
        break;
    default:
        break;
    }
    for (const glm::vec2& p : points)
        text += (text.size() > 1 ? ",[" : "[") + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    text += "]";
    return text.c_str();
}

// For the page's tests: the centre (window pixels) of the widget at `path` as [x, y] while it is
// shown and not moving, else []. The text lives until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* trapline_widget_point(const char* path) {
    if (!g_game || !g_game->run) return "[]";
    std::string& text = g_game->widgetPoint;
    text = "[]";
    Scene& scene = g_game->run->GetEngine().GetScene();
    SceneObject* o = scene.FindObject(path);
    if (!o || !o->ActiveInHierarchy()) return text.c_str();
    if (const AppearController* a = o->Get<AppearController>(); a && a->IsAnimating()) return text.c_str();
    if (const UiRect* rect = o->Get<UiRect>()) {
        const glm::vec2 p = UiSystem::Of(scene).WidgetCenterPixels(*rect);
        text = "[" + std::to_string(p.x) + "," + std::to_string(p.y) + "]";
    }
    return text.c_str();
}

int RunWeb(const CommandLine& given) {
    CommandLine options = given;
    options.dataDir = WEB_DATA_FOLDER;
    options.eventsFile = EVENTS_FILE;
    std::string error;
    static WebGame game; // the browser calls the frames after this function has returned
    g_game = &game;
    // Browsers start sound only after a touch or a click; SDL resumes the device at the first one.
    if (std::unique_ptr<MixerAudio> mixer = MixerAudio::Open(&error))
        game.platform.InstallAudio(std::move(mixer));
    else
        Log::Info("no sound: {}", error);
    game.run = GameRun::Start(options, game.platform);
    if (!game.run) return StartFailed();
    Engine& engine = game.run->GetEngine();
    FrontEndOptions view;
    view.width = options.width;
    view.height = options.height;
    view.gles = true;
    view.assetsFolder = options.assetsDir;
    game.frontEnd = DesktopFrontEnd::Create(view, &error);
    if (!game.frontEnd) {
        std::fprintf(stderr, "trapline: cannot draw in the page (%s)\n", error.c_str());
        return StartFailed();
    }
    game.frontEnd->BakeTrapIcons();
    engine.SetRenderHook([] { game.frontEnd->Draw(game.run->GetEngine().GetScene()); });
    game.events = std::fopen(EVENTS_FILE, "rb");
    game.pending.reserve(EVENT_BUFFER_BYTES);
    game.storedChanges = StoredFileChanges();
    ForwardEvents(game); // what the start-up wrote
    EM_ASM({
        if (Module.syncSaves) Module.syncSaves();
    });
    game.last = emscripten_get_now() - FIRST_FRAME_SECONDS * 1000.0;
    emscripten_set_main_loop_arg(Frame, &game, 0, 0);
    EM_ASM({
        if (Module.onGameStarted) Module.onGameStarted();
    });
    return 0;
}

} // namespace tl
