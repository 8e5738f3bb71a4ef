#pragma once
// Runs the game as the options say: a window, headless frames, or an offscreen screenshot.
// Returns the process exit code: 0 on success, 1 when data files fail to load or the window or
// the picture cannot be made.

#include "app/CommandLine.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace tl {

class Bot;
class Engine;
class InputTape;
class Platform;

int Run(const CommandLine& options);
// Headless: fixed 1/60 s frames at the --size viewport, nothing drawn, on a platform of its own.
int RunHeadless(const CommandLine& options);
// The same on the caller's platform (tests install recording services in it first).
int RunHeadless(const CommandLine& options, Platform& platform);

// Start-up shared by every mode.
// Registers every component type of the engine layer and the game.
void RegisterAllTypes();
// The engine for the options, with its events file open and the first scene loaded; nullptr
// after printing why not.
std::unique_ptr<Engine> StartEngine(const CommandLine& options);
// Loads the first scene: the start scene, or with `level` > 0 that level's scene on its own.
// Returns false after printing the loader's message.
bool StartGame(Engine& engine, int level);

// Tells the main camera and the UI how big the screen is (window pixels, y down), so screen
// points of taps, rays and widgets agree. GameRun::Step calls it before each frame.
void SetScreenSize(Engine& engine, glm::vec2 windowPixels);
// Runs one debug console command and prints what it printed on standard output.
void RunConsoleCommand(const std::string& command);
// Calls "Object/Path/Component.Method" (a bindable method); false after printing why not.
bool CallMethod(Engine& engine, const std::string& call);
// The built-in player when --autoplay is given, else nullptr. GameRun::Step calls its
// BeforeFrame() before every frame, after SetScreenSize.
std::unique_ptr<Bot> MakeBot(Engine& engine, const CommandLine& options);
// The --record or --replay tape, or none; false after printing why it cannot be opened.
// GameRun::Step calls its BeforeFrame after the bot's and takes the time step it returns.
bool OpenInputTape(const CommandLine& options, std::unique_ptr<InputTape>& tape);
// After each frame: false after printing why when the record could not be written (the run then
// stops with exit code 1). True with no tape.
bool InputTapeWriting(const std::unique_ptr<InputTape>& tape);
// When the run ends: puts the record in place; false after printing why not.
bool CloseInputTape(std::unique_ptr<InputTape>& tape);

} // namespace tl
