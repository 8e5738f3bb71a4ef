#pragma once
// One run of the game as every front end drives it: the platform, the engine started for the
// options, the built-in player when asked for, the input tape when recording or replaying, and the
// screen the frames are played on. Each front end only supplies the time step and the screen size
// of a frame.

#include "app/CommandLine.h"

#include <glm/vec2.hpp>

#include <memory>

namespace tl {

class Bot;
class Engine;
class InputTape;
class Platform;

class GameRun {
public:
    // The engine with its first scene loaded, the bot and the tape; nullptr after printing why not.
    // The run makes a platform of its own, made before its engine and gone after it.
    static std::unique_ptr<GameRun> Start(const CommandLine& options);
    // The same on a platform the caller made (with its services installed) and keeps until after
    // the run has gone.
    static std::unique_ptr<GameRun> Start(const CommandLine& options, Platform& platform);
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // One frame of `delta` seconds on a screen of `screen` window pixels: the screen size to the
    // camera and the UI, the bot's input, the tape (which may replace the input and the step),
    // then the engine's frame. False once the engine has faulted or the tape being recorded could
    // not be written.
    bool Step(float delta, glm::vec2 screen);

    // Ends the run's tape: a recording gets its end line and is put in place. False when it could
    // not be written.
    bool Finish();

    Engine& GetEngine() { return *_engine; }
    Platform& GetPlatform() { return *_platform; }
    glm::vec2 Screen() const { return _screen; }

private:
    GameRun() = default;

    std::unique_ptr<Platform> _ownPlatform; // first made, last gone
    Platform* _platform = nullptr;
    std::unique_ptr<Engine> _engine;
    std::unique_ptr<Bot> _bot;
    std::unique_ptr<InputTape> _tape;
    glm::vec2 _screen{0.0f};
};

} // namespace tl
