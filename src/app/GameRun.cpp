/*
 * Start builds the engine, then the bot, then the tape, and Step runs them in a fixed order, so
 * the tape sees a frame's input before the engine uses it.
 */
#include "app/GameRun.h"

#include "app/Bot.h"
#include "app/InputTape.h"
#include "app/Run.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"

namespace tl {

GameRun::~GameRun() = default;

std::unique_ptr<GameRun> GameRun::Start(const CommandLine& options) {
    auto platform = std::make_unique<Platform>();
    std::unique_ptr<GameRun> run = Start(options, *platform);
    // Handed over only on success; on failure the engine has already gone when the local platform
    // is destroyed.
    if (run) run->_ownPlatform = std::move(platform);
    return run;
}

std::unique_ptr<GameRun> GameRun::Start(const CommandLine& options, Platform& platform) {
    std::unique_ptr<GameRun> run(new GameRun());
    run->_platform = &platform;
    run->_engine = StartEngine(options);
    if (!run->_engine) return nullptr;
    run->_screen = glm::vec2(options.width, options.height);
    run->_bot = MakeBot(*run->_engine, options);
    if (!OpenInputTape(options, run->_tape)) return nullptr;
    return run;
}

bool GameRun::Step(float delta, glm::vec2 screen) {
    _screen = screen;
    SetScreenSize(*_engine, screen);
    if (_bot) _bot->BeforeFrame();
    // The tape comes after the bot, so a recording also holds the input the bot made for this
    // frame.
    _engine->Frame(_tape ? _tape->BeforeFrame(*_engine, delta, screen) : delta);
    return !_engine->Fault() && InputTapeWriting(_tape);
}

bool GameRun::Finish() {
    return CloseInputTape(_tape);
}

} // namespace tl
