/*
 * Turns the argument list into a CommandLine, or into the message the user should read. The parser
 * walks the arguments once from left to right and returns at the first one it cannot accept,
 * dropping whatever it had filled in so far. Number options go through one shared range check, so
 * their limits and the wording of their errors come from the same OptionRange. Finding the assets
 * folder is a separate step on the finished options, because it also depends on the environment
 * and on where the executable lies.
 */
#include "app/CommandLine.h"

#include "app/Bot.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <unistd.h>

namespace tl {

// ParseCommandLine appends this text to its message for an unknown option, so a new option has to
// be described here as well as parsed below.
const char* UsageText() {
    return "usage: trapline [options]\n"
           "  (no options)          open the game window\n"
           "  --headless            run without a window (fixed 1/60 s frames)\n"
           "  --frames N            run N frames, then exit\n"
           "  --seed S              seed of the gameplay random source (default 1)\n"
           "  --level L             start level L's scene directly (as a level scene started on its own)\n"
           "  --autoplay            the built-in bot plays\n"
           "  --autoplay-shop       the bot plays and buys the cheapest star it can afford on each shop "
           "visit\n"
           "  --autoplay-pause      the bot plays and pauses once per level (pause, wait, resume)\n"
           "  --bot-player NAME     how the bot taps the ground: exact (default) or casual\n"
           "  --events FILE         write what happens as JSON lines\n"
           "  --data-dir DIR        where progress is saved (default $XDG_DATA_HOME/trapline)\n"
           "  --screenshot FILE     render offscreen and write a PNG after the frames (default 60)\n"
           "  --size WxH            window, screenshot or headless screen size (default 540x960)\n"
           "  --assets DIR          the assets folder\n"
           "  --record FILE         write the pointer input (and seed, level, build) as JSON lines\n"
           "  --replay FILE         play a recorded input back (headless, in the window or a screenshot)\n"
           "  --verbose             more log lines\n"
           "  --one-level           headless: stop when the level played has ended and the next scene loads\n"
           "  --call O/C.Method     after the first frame, call a bindable method (a test hook;\n"
           "                        repeatable), e.g. Spawners/SpawnersManager.ActivateAllSpawners\n"
           "  --consent ANSWER      answer the consent screen with its accept or decline button\n"
           "  --console CMD         run a debug console command (repeatable), e.g. Debug.UserInfoFile\n"
           "  --console-key         in the window, the backquote key opens the debug console\n";
}

namespace {

// The end check makes the whole text count: from_chars would read 12 from "12x" and stop, which is
// refused here. Empty text, a leading space and a plus sign fail too, and so does a minus sign
// when T is unsigned.
template <class T> bool ParseNumber(std::string_view text, T& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// A whole number within `range`, parsed into an int only once it is known to fit.
bool ParseInRange(std::string_view text, const OptionRange& range, int& out) {
    // Going through int64_t lets 3000000000 parse and then fail the range, instead of overflowing
    // an int. `out` keeps its old value on failure.
    int64_t value = 0;
    if (!ParseNumber(text, value) || !range.Holds(value)) return false;
    out = static_cast<int>(value);
    return true;
}

} // namespace

// Checks the form alone; whether the object and the method exist is not known here. The empty test
// has to come before front(), which is undefined on an empty view.
bool IsMethodCall(std::string_view call) {
    return call.find('.') != std::string_view::npos && !call.empty() && call.front() != '/';
}

// Options not given keep the defaults of CommandLine. When an option is repeated the last value
// wins, except for --call and --console, which collect theirs in order. --help does not end the
// parse, so a bad option after it is still reported.
std::variant<CommandLine, std::string> ParseCommandLine(int argc, const char* const* argv) {
    CommandLine o;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like, so a value may itself begin with dashes.
        // Moving `i` on keeps the loop from reading the value as an option; when the option stands
        // last, `i` stays put and the caller reports the missing value.
        auto value = [&](std::string_view& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string_view v;
        if (arg == "--headless")
            o.headless = true;
        else if (arg == "--autoplay")
            o.autoplay = true;
        else if (arg == "--autoplay-shop")
            o.autoplay = o.autoplayShop = true;
        else if (arg == "--autoplay-pause")
            o.autoplay = o.autoplayPause = true;
        else if (arg == "--verbose")
            o.verbose = true;
        else if (arg == "--one-level")
            o.oneLevel = true;
        else if (arg == "--console-key")
            o.consoleKey = true;
        else if (arg == "--help" || arg == "-h")
            o.help = true;
        else if (arg == "--frames") {
            if (!value(v) || !ParseInRange(v, FRAMES_RANGE, o.frames))
                return std::string("--frames needs ") + FRAMES_RANGE.expected;
        } else if (arg == "--seed") {
            // No range here: every value a uint64_t can hold is accepted, 0 included.
            if (!value(v) || !ParseNumber(v, o.seed)) return "--seed needs a whole number";
        } else if (arg == "--level") {
            if (!value(v) || !ParseInRange(v, LEVEL_RANGE, o.level))
                return std::string("--level needs ") + LEVEL_RANGE.expected;
        } else if (arg == "--events") {
            if (!value(v) || v.empty()) return "--events needs a file name";
            o.eventsFile = v;
        } else if (arg == "--data-dir") {
            // An empty name would silently fall back to the player's real data folder.
            if (!value(v) || v.empty()) return "--data-dir needs a folder";
            o.dataDir = std::string(v);
        } else if (arg == "--assets") {
            if (!value(v)) return "--assets needs a folder";
            o.assetsDir = std::string(v);
        } else if (arg == "--call") {
            if (!value(v) || !IsMethodCall(v))
                return "--call needs Object/Path/Component.Method, for example "
                       "Spawners/SpawnersManager.ActivateAllSpawners";
            o.calls.emplace_back(v);
        } else if (arg == "--record") {
            if (!value(v)) return "--record needs a file name";
            o.recordFile = v;
        } else if (arg == "--replay") {
            if (!value(v)) return "--replay needs a file name";
            o.replayFile = v;
        } else if (arg == "--consent") {
            if (!value(v) || (v != "accept" && v != "decline")) return "--consent needs accept or decline";
            o.consent = v;
        } else if (arg == "--bot-player") {
            // BotPlayer::Named decides which names count, while the names in the message are
            // written out by hand, so the two have to be kept in step.
            if (!value(v) || !BotPlayer::Named(v)) return "--bot-player needs exact or casual";
            o.botPlayer = v;
        } else if (arg == "--console") {
            if (!value(v) || v.empty()) return "--console needs a command, for example Debug.UserInfoFile";
            o.consoleCommands.emplace_back(v);
        } else if (arg == "--screenshot") {
            if (!value(v)) return "--screenshot needs a file name";
            o.screenshotFile = v;
        } else if (arg == "--size") {
            if (!value(v)) return "--size needs WxH, for example 540x960";
            // Splits at the first 'x', so "540x960" gives 540 and 960. In "540x960x2" the second
            // part is "960x2", which ParseNumber refuses.
            const size_t x = v.find('x');
            if (x == std::string_view::npos || !ParseInRange(v.substr(0, x), SIDE_RANGE, o.width) ||
                !ParseInRange(v.substr(x + 1), SIDE_RANGE, o.height))
                return std::string("--size needs ") + SIDE_RANGE.expected + ", for example 540x960";
            // Set even when the size equals the default, because ChoosePlacement goes by this flag
            // and not by the numbers.
            o.sizeGiven = true;
        } else {
            return "unknown option " + std::string(arg) + "\n" + UsageText();
        }
    }
    return o;
}

std::filesystem::path FindAssetsFolder(const CommandLine& options, const char* argv0) {
    namespace fs = std::filesystem;
    // A folder named by the option or the environment is returned unchecked, so a mistyped one is
    // not quietly replaced by one of the candidates below.
    if (!options.assetsDir.empty()) return options.assetsDir;
    if (const char* env = std::getenv("TRAPLINE_ASSETS"); env && *env) return env;
    std::error_code ec;
    // The error_code overloads keep a missing /proc from throwing; argv[0] is then resolved
    // against the current folder.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    const fs::path dir = exe.parent_path();
    // A candidate counts when it holds scenes/build.json, so an unrelated folder called assets is
    // passed over. For /opt/t/build/bin/trapline the order is /opt/t/build/bin/assets,
    // /opt/t/build/assets, /opt/t/assets, /opt/t/build/share/trapline/assets.
    for (const fs::path& candidate : {dir / "assets", dir / ".." / "assets", dir / ".." / ".." / "assets",
                                      dir / ".." / "share" / "trapline" / "assets"})
        if (fs::exists(candidate / "scenes" / "build.json", ec)) return fs::weakly_canonical(candidate, ec);
    // Reached when no candidate matched: the caller still gets a path, not an error, and has to
    // cope with files missing there.
    return dir / "assets";
}

} // namespace tl
