#pragma once
// The program's options. Parse errors come back as a message for the user.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tl {

struct CommandLine {
    bool headless = false;
    bool autoplay = false;
    bool autoplayShop = false;  // the bot also buys a star in the shop on each visit
    bool autoplayPause = false; // the bot also pauses and resumes once per level
    std::string botPlayer;      // --bot-player: how the bot taps the ground (BotPlayer::Named); empty: exact
    bool help = false;
    int frames = -1; // -1: run until the window closes (headless: a default)
    uint64_t seed = 1;
    int level = 0; // 0: through the start scene
    int width = 540;
    int height = 960;
    bool sizeGiven = false; // --size: the window opens at that size instead of fitting the screen
    std::filesystem::path dataDir;
    std::filesystem::path assetsDir;
    std::string eventsFile;
    std::string screenshotFile;
    std::string recordFile; // --record: the pointer input as JSON lines (InputTape.h)
    std::string replayFile; // --replay: plays a record back
    bool verbose = false;
    // Headless: stop once the level that was played has ended and its scene has been replaced.
    bool oneLevel = false;
    // Bindable methods called once the first scene is loaded: "Object/Path/Component.Method".
    std::vector<std::string> calls;
    // Answers the consent screen through its button when it shows: "accept" or "decline".
    std::string consent;
    // Debug console commands run once the start scene is loaded, their output on stdout.
    std::vector<std::string> consoleCommands;
    // --console-key: in the window the backquote key opens the debug console (a developer's
    // switch; players never see the console otherwise).
    bool consoleKey = false;
};

// The values the options accept. A replay's header is held to the same (InputTape.h), so a record
// can set nothing the command line would refuse.
struct OptionRange {
    int64_t min;
    int64_t max;
    const char* expected; // what the user reads when a value is out of it
    constexpr bool Holds(int64_t value) const { return value >= min && value <= max; }
};
inline constexpr OptionRange LEVEL_RANGE{1, INT32_MAX, "a level number from 1 to 2147483647"};
inline constexpr OptionRange FRAMES_RANGE{0, INT32_MAX, "a whole number from 0 to 2147483647"};
inline constexpr OptionRange SIDE_RANGE{16, 8192, "WxH with both from 16 to 8192"};
// "Object/Path/Component.Method", the form --call takes.
bool IsMethodCall(std::string_view call);

// The parsed options, or the message to print.
std::variant<CommandLine, std::string> ParseCommandLine(int argc, const char* const* argv);
const char* UsageText();

// The assets folder: --assets, else $TRAPLINE_ASSETS, else the first of <exe>/assets,
// <exe>/../assets, <exe>/../../assets, <exe>/../share/trapline/assets that exists.
std::filesystem::path FindAssetsFolder(const CommandLine& options, const char* argv0);

} // namespace tl
