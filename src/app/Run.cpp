/*
 * Turns the command line into a run of the game and an exit code. Run settles the record and
 * replay options, then hands over to the screenshot, headless, web or window mode. StartEngine
 * registers the types, builds the engine, loads the first scene through StartGame and applies the
 * console commands and method calls. The remaining functions set up the bot, the input tape and
 * the screen size, and the headless loop steps a GameRun until its frames are used up or the level
 * is over.
 */
#include "app/Run.h"
#include "app/AllTypes.h"

#include "app/Bot.h"
#include "app/BotTargets.h"
#include "platform/scene/CallbackList.h"

#include "app/DesktopFrontEnd.h"
#include "app/GameRun.h"
#include "app/InputTape.h"
#include "app/Screenshot.h"
#ifdef __EMSCRIPTEN__
#include "app/WebFrontEnd.h"
#endif
#include "core/GameStatesManager.h"
#include "core/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/DeviceInfo.h"
#include "platform/outside/Platform.h"
#include "platform/render/Camera.h"
#include "platform/scene/Engine.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/storage/DataFolder.h"
#include "platform/ui/UiSystem.h"
#include "services/TimeUtils.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace tl {

namespace {
// Past the authored levels, levels map to scenes the same way the level manager maps them.
constexpr int DEFAULT_NON_RANDOMIZABLE_RANGE = 3;
constexpr float FRAME_DELTA = 1.0f / 60.0f;
// Ten simulated seconds at 60 frames a second.
constexpr int DEFAULT_HEADLESS_FRAMES = 600;
constexpr const char* PHYSICS_SETTINGS = "data/physics.json";

// For --one-level: true from the first check after the level that reached its end was replaced
// (by the next level, or the same level again after a defeat).
bool LevelReplaced(Ref<GameStatesManager>& ended, bool& seenEnd) {
    // The end is seen in one call and the replacement in a later one: the first sighting of
    // Endgame stores the reference, and calls return false until that reference comes back empty.
    if (seenEnd) return !ended.Get();
    GameStatesManager* states = GameStatesManager::Instance();
    if (states && states->Stage() == LevelStages::Endgame) {
        ended = states;
        seenEnd = true;
    }
    return false;
}
} // namespace

void RegisterAllTypes() {
    RegisterAllTypesOnce();
}

// Each step runs only if the ones before it succeeded, and the first error is the one printed. The
// build list has to be loaded before a level is mapped to a scene, because the mapping uses the
// number of builds.
bool StartGame(Engine& engine, int level) {
    std::optional<LoadError> error = engine.LoadBuildList();
    // Layer names in scene files resolve through the physics settings, so they come first; a game
    // without them is reported as that, not as an unknown layer in the first scene.
    if (!error) error = LoadPhysicsSettings(engine, PHYSICS_SETTINGS);
    if (!error) {
        const int index = level <= 0 ? 0
                                     : LevelManager::SelectLevel(level, engine.Builds().Count(),
                                                                 DEFAULT_NON_RANDOMIZABLE_RANGE);
        error = engine.LoadSceneNow(index);
    }
    if (error) {
        std::fprintf(stderr, "trapline: %s\n", error->Message().c_str());
        return false;
    }
    // The level number is handed over only after the scene has loaded, and only if a
    // TestLevelManager exists there.
    if (level > 0)
        if (TestLevelManager* test = TestLevelManager::Instance()) test->TestLevel = level;
    return true;
}

std::unique_ptr<Engine> StartEngine(const CommandLine& options) {
    Log::SetLevel(options.verbose ? LogLevel::Debug : LogLevel::Info);
    RegisterAllTypes();
    // A bad type registration ends the start here, before an engine exists or a scene is read; all
    // the errors are printed, not just the first.
    if (const auto& errors = TypeRegistry::Global().Errors(); !errors.empty()) {
        for (const std::string& e : errors)
            std::fprintf(stderr, "trapline: %s\n", e.c_str());
        return nullptr;
    }
    EngineSettings settings;
    settings.assetsFolder = options.assetsDir;
    settings.dataFolder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    settings.seed = options.seed;
    auto engine = std::make_unique<Engine>(settings);
    if (!options.eventsFile.empty() && !engine->Events().Open(options.eventsFile)) {
        std::fprintf(stderr, "trapline: cannot write the events file %s\n", options.eventsFile.c_str());
        return nullptr;
    }
    Platform::Current().Device().screenWidth = options.width;
    Platform::Current().Device().screenHeight = options.height;
    if (!StartGame(*engine, options.level)) return nullptr;
    // The file was opened before the scene loaded, so a write that failed during loading is
    // noticed here rather than after the first frame.
    if (engine->Events().Failed()) {
        std::fprintf(stderr, "trapline: %s\n", engine->Events().Failure().c_str());
        return nullptr;
    }
    // Commands run after the scene has loaded but before any frame, and before the --call hooks.
    for (const std::string& command : options.consoleCommands)
        RunConsoleCommand(command);
    if (!options.calls.empty()) {
        // The calls act on a started scene: the first frame runs the components' start-up.
        SetScreenSize(*engine, glm::vec2(options.width, options.height));
        // This frame is extra: it passes before the caller's own frame loop begins, and only when
        // there are calls to make.
        engine->Frame(FRAME_DELTA);
        for (const std::string& call : options.calls)
            if (!CallMethod(*engine, call)) return nullptr;
    }
    return engine;
}

void RunConsoleCommand(const std::string& command) {
    DebugConsole& console = Platform::Current().Console();
    // Only lines added by this command are printed: with 10 lines before and 13 after, the last 3.
    // If the output has become shorter, all that is left is printed.
    const size_t before = console.Output().size();
    console.Run(command);
    // The output is bounded; what this command printed is at the end.
    const size_t printed =
        console.Output().size() >= before ? console.Output().size() - before : console.Output().size();
    for (size_t i = console.Output().size() - printed; i < console.Output().size(); ++i)
        std::printf("%s\n", console.Output()[i].c_str());
    std::fflush(stdout);
}

bool CallMethod(Engine& engine, const std::string& call) {
    // "Object/Path/Component.Method": the object by path, a component of that registered type (or
    // a subtype), and one of its bindable methods. Only registered methods can be reached.
    const size_t dot = call.rfind('.');
    // "Menu/Panel/Button.Press" splits at the last dot and the last slash before it: path
    // "Menu/Panel", type "Button", method "Press". With no slash, as in "Player.Jump", "Player"
    // serves as both the object to find and the component type.
    const size_t slash = call.rfind('/', dot);
    const std::string path = slash == std::string::npos ? std::string() : call.substr(0, slash);
    const std::string type = call.substr(slash == std::string::npos ? 0 : slash + 1,
                                         dot - (slash == std::string::npos ? 0 : slash + 1));
    const std::string method = call.substr(dot + 1);
    SceneObject* object = engine.GetScene().FindObject(path.empty() ? type : path);
    if (!object) {
        std::fprintf(stderr, "trapline: --call %s: there is no object \"%s\"\n", call.c_str(), path.c_str());
        return false;
    }
    // The first component that has both the type and the method is called, with an empty argument,
    // and the search ends. One of the right type without the method is passed over.
    for (const auto& c : object->Components())
        if (c->Type() && c->Type()->IsA(type))
            if (const MethodInfo* m = c->Type()->FindMethod(method)) {
                m->invoke(*c, MethodArg{});
                return true;
            }
    std::fprintf(stderr, "trapline: --call %s: \"%s\" has no %s with a bindable method %s\n", call.c_str(),
                 path.c_str(), type.c_str(), method.c_str());
    return false;
}

// The bot exists for --autoplay, for --consent, or for both. It takes the run's seed, and the
// finders are added with the consent screen's first.
std::unique_ptr<Bot> MakeBot(Engine& engine, const CommandLine& options) {
    if (!options.autoplay && options.consent.empty()) return nullptr;
    auto bot = std::make_unique<Bot>(engine, options.seed);
    // The consent screen covers the game: its answer comes first. --consent names it; the bot
    // on its own accepts.
    const bool accept = options.consent != "decline";
    // The answer is captured by value because the bot keeps the finder after this function
    // returns.
    bot->AddTargetFinder([accept](Engine& e) { return ConsentButtonPoints(e, accept); });
    // With --consent alone the bot has just the consent finder and does not tap the ground, so the
    // rest of the play is left to others.
    if (!options.autoplay) {
        bot->SetGroundTaps(false);
        return bot;
    }
    if (!options.botPlayer.empty()) bot->SetPlayer(*BotPlayer::Named(options.botPlayer));
    bot->AddTargetFinder(AdCloseButtonPoints);
    bot->AddTargetFinder(CampaignClaimPoints);
    bot->AddTargetFinder([buy = options.autoplayShop](Engine& e) { return ShopPoints(e, buy); });
    if (options.autoplayPause) bot->AddTargetFinder(BotPauseStep());
    bot->AddTargetFinder(TutorialPushPoints);
    bot->AddTargetFinder(ShownCardPoints);
    bot->AddTargetFinder(FreePostPoints);
    bot->AddTargetFinder(FinishButtonPoints);
    return bot;
}

bool OpenInputTape(const CommandLine& options, std::unique_ptr<InputTape>& tape) {
    std::string error;
    tape = InputTape::Open(options, &error);
    // A null tape is an error only if a file was named; with neither option it means there is
    // nothing to record or replay.
    if (tape || (options.recordFile.empty() && options.replayFile.empty())) return true;
    std::fprintf(stderr, "trapline: %s\n", error.c_str());
    return false;
}

bool InputTapeWriting(const std::unique_ptr<InputTape>& tape) {
    if (!tape || !tape->Failed()) return true;
    std::fprintf(stderr, "trapline: --record: %s\n", tape->Failure().c_str());
    return false;
}

bool CloseInputTape(std::unique_ptr<InputTape>& tape) {
    if (!tape || tape->Close()) return true;
    std::fprintf(stderr, "trapline: --record: %s\n", tape->Failure().c_str());
    return false;
}

void SetScreenSize(Engine& engine, glm::vec2 windowPixels) {
    Scene& scene = engine.GetScene();
    // A scene may have no main camera; the UI gets the size either way.
    if (Camera* camera = Camera::Main(scene)) camera->SetViewport(windowPixels);
    UiSystem::Of(scene).SetViewport(windowPixels);
}

int RunHeadless(const CommandLine& options) {
    Platform platform;
    return RunHeadless(options, platform);
}

int RunHeadless(const CommandLine& options, Platform& platform) {
    // Headless time is simulated: the services layer's wall clock follows the frames too.
    const double startedAt = TimeUtils::Now();
    Engine* running = nullptr;
    // Until the engine exists the clock stands still at the start time; after that it advances by
    // the engine's own time, so a fast run does not depend on how long it really took.
    TimeUtils::SetSource(
        [&running, startedAt] { return startedAt + (running ? running->Time().RealTime() : 0.0); });
    // Being a destructor, this also covers the early returns below.
    struct WallClockAtExit { // the source refers to this run's locals: it must not outlive them
        ~WallClockAtExit() { TimeUtils::SetSource(nullptr); }
    } wallClockAtExit;
    std::unique_ptr<GameRun> run = GameRun::Start(options, platform);
    if (!run) return 1;
    running = &run->GetEngine();
    const glm::vec2 screen(options.width, options.height);
    // A negative count means the option was not given; zero is kept and runs no frames, but still
    // reaches Finish.
    const int frames = options.frames >= 0 ? options.frames : DEFAULT_HEADLESS_FRAMES;
    Ref<GameStatesManager> endedLevel;
    bool levelEnded = false;
    for (int i = 0; i < frames; ++i) {
        // A failed step leaves with code 1 without calling Finish, whereas a level that ended
        // under --one-level breaks out and still finishes normally.
        if (!run->Step(FRAME_DELTA, screen)) return 1;
        if (options.oneLevel && LevelReplaced(endedLevel, levelEnded)) break;
    }
    return run->Finish() ? 0 : 1;
}

int Run(const CommandLine& given) {
    CommandLine options = given;
    if (!options.replayFile.empty() && !options.recordFile.empty()) {
        std::fprintf(stderr, "trapline: --record and --replay do not go together\n");
        return 1;
    }
    // The header overwrites the seed, level, size and calls, so it must be applied before a mode
    // is chosen and an engine is started from the options.
    if (std::string error; !options.replayFile.empty() && !InputTape::ApplyReplayHeader(options, &error)) {
        std::fprintf(stderr, "trapline: --replay: %s\n", error.c_str());
        return 1;
    }
    // A screenshot takes precedence over --headless when both are given.
    if (!options.screenshotFile.empty()) return RunScreenshot(options);
    if (options.headless) {
        // The last argument, 0, keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        return RunHeadless(options);
    }
#ifdef __EMSCRIPTEN__
    return RunWeb(options);
#else
    return RunWindow(options);
#endif
}

} // namespace tl
