// The debug console is a developer's tool: in the window the backquote key opens it only with
// --console-key or a ConsoleKey preference; --console CMD runs commands either way.

#include "app/CommandLine.h"
#include "app/DesktopFrontEnd.h"
#include "platform/outside/DebugConsole.h"
#include "platform/outside/Platform.h"
#include "platform/storage/PreferenceStore.h"
#include "support/TestEngine.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace tl {
namespace {

// A helper that returns a value can't use ASSERT, so a refused line is recorded by EXPECT and then
// std::get throws, which ends the test.
CommandLine Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "trapline");
    auto parsed = ParseCommandLine(int(args.size()), args.data());
    EXPECT_TRUE(std::holds_alternative<CommandLine>(parsed));
    return std::get<CommandLine>(parsed);
}

TEST(ConsoleKey, AllowedOnlyByTheOptionOrThePreference) {
    struct Case {
        std::vector<const char*> args;
        int preference; // -1: not in preferences.json
        bool allowed;
    };
    // Either source is enough by itself: a stored 0 does not overrule --console-key, as the last
    // row shows.
    const Case cases[] = {
        {{}, -1, false},
        {{"--console", "Debug.UserInfo"}, -1, false}, // running a command is not the key
        {{"--console-key"}, -1, true},
        {{}, 1, true},
        {{}, 0, false},
        {{"--console-key"}, 0, true},
    };
    for (const Case& c : cases) {
        test::TestEngine t;
        if (c.preference >= 0) t.engine.Preferences().SetInt(CONSOLE_KEY_PREFS, c.preference);
        // A second store reads the file from disk, so the row with preference 1 passes only if
        // SetInt's value has already been written there.
        const PreferenceStore reread(t.dataFolder / "preferences.json");
        EXPECT_EQ(ConsoleKeyAllowed(Parse(c.args), reread), c.allowed)
            << c.args.size() << " options, preference " << c.preference;
    }
}

TEST(ConsoleKey, BackquoteOpensTheConsoleOnlyWhenAllowed) {
    // Both passes differ only in consoleKey, so the key's effect can come from nothing else.
    for (const bool allowed : {false, true}) {
        test::TestEngine t;
        DebugConsole& console = t.platform.Console();
        FrontEndOptions options;
        options.width = 200;
        options.height = 400;
        options.offscreen = true;
        options.consoleKey = allowed;
        options.assetsFolder = std::filesystem::path(TRAPLINE_SOURCE_DIR) / "assets";
        std::string error;
        std::unique_ptr<DesktopFrontEnd> frontEnd = DesktopFrontEnd::Create(options, &error);
        ASSERT_TRUE(frontEnd) << error;
        // Creating the front end can leave window events in SDL's queue; they are dropped so the
        // pump below handles just the key pushed here.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        console.SetEnabled(true); // the services settings created it
        // The console starts enabled but hidden in both passes, so becoming visible can only be
        // the key's doing.
        console.SetVisible(false);

        // Zeroed first, so the key press carries no modifiers or stray fields; SDL copies the
        // event into its queue.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_BACKQUOTE;
        SDL_PushEvent(&e);
        frontEnd->PumpEvents(t.engine);
        EXPECT_EQ(console.Visible(), allowed) << (allowed ? "with" : "without") << " the console key";
        // Hidden and disabled again while the engine still exists; at the end of the pass the
        // front end is destroyed before it, being declared later.
        console.SetVisible(false);
        console.SetEnabled(false);
    }
}

} // namespace
} // namespace tl
