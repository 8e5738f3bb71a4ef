// The program's options: a full command line fills every field, and each way of getting an
// option wrong comes back as a message that names the option, never as a half-filled result.

#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tl {
namespace {

// The list is taken by value, so putting the program name in front leaves the caller's own list
// alone. ParseCommandLine gets the name at index 0 and the options from index 1, with a count that
// includes the name: no options at all gives a count of 1.
std::variant<CommandLine, std::string> Parse(std::vector<const char*> args) {
    args.insert(args.begin(), "trapline");
    return ParseCommandLine(int(args.size()), args.data());
}

TEST(CommandLine, ReadsEveryOption) {
    // Each number here differs from its default (120 against -1 frames, level 3 against 0, 360x640
    // against 540x960), so an option that was read but not stored would show.
    const auto parsed = Parse({"--headless", "--autoplay", "--verbose", "--frames", "120", "--seed", "42",
                               "--level", "3", "--events", "e.jsonl", "--data-dir", "d", "--assets", "a",
                               "--screenshot", "out.png", "--size", "360x640"});
    // This must come before std::get, which throws when the variant holds the other type. The
    // message is only built on failure, when the variant does hold the string.
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    const CommandLine& o = std::get<CommandLine>(parsed);
    EXPECT_TRUE(o.headless && o.autoplay && o.verbose);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.level, 3);
    EXPECT_EQ(o.eventsFile, "e.jsonl");
    EXPECT_EQ(o.dataDir, "d");
    EXPECT_EQ(o.assetsDir, "a");
    EXPECT_EQ(o.screenshotFile, "out.png");
    EXPECT_EQ(o.width, 360);
    EXPECT_EQ(o.height, 640);
}

TEST(CommandLine, DefaultsWithoutOptions) {
    const auto parsed = Parse({});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed));
    const CommandLine& o = std::get<CommandLine>(parsed);
    EXPECT_FALSE(o.headless);
    // Neither -1 frames nor level 0 can be typed, since both are refused as option values below,
    // so these defaults stay distinct from anything a user asks for.
    EXPECT_EQ(o.frames, -1);
    EXPECT_EQ(o.level, 0);
    EXPECT_EQ(o.width, 540);
    EXPECT_EQ(o.height, 960);
    EXPECT_TRUE(o.screenshotFile.empty());
}

// 2147483647 is the largest 32-bit signed int; one more is refused in the table below, so the two
// tests pin both sides of the limit.
TEST(CommandLine, TheLargestLevelAndFrameCountAreAccepted) {
    const auto parsed = Parse({"--level", "2147483647", "--frames", "2147483647"});
    ASSERT_TRUE(std::holds_alternative<CommandLine>(parsed)) << std::get<std::string>(parsed);
    EXPECT_EQ(std::get<CommandLine>(parsed).level, 2147483647);
    EXPECT_EQ(std::get<CommandLine>(parsed).frames, 2147483647);
}

TEST(CommandLine, BadArgumentsGiveAMessage) {
    struct Case {
        std::vector<const char*> args;
        const char* message; // part of what the user reads
    };
    // Numbers too big for 32 bits must be refused, not wrapped: 4294967297 is 2^32 + 1 and would
    // become level 1, 4294967296 would become 0 frames. A valid option earlier in the line does
    // not save a bad one after it, as with --headless --bogus.
    const Case cases[] = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "-1"}, "--frames needs"},
        {{"--frames", "12x"}, "--frames needs"},
        {{"--seed", "abc"}, "--seed needs"},
        {{"--seed", "-5"}, "--seed needs"},
        {{"--level", "0"}, "--level needs"},
        {{"--level", "-1"}, "--level needs"},
        {{"--level", "2147483648"}, "--level needs a level number from 1 to 2147483647"},
        {{"--level", "4294967297"}, "--level needs"}, // not read as level 1
        {{"--frames", "4294967296"}, "--frames needs"},
        {{"--call", "/Spawners.Activate"}, "--call needs"},
        {{"--level"}, "--level needs"},
        {{"--events"}, "--events needs"},
        {{"--data-dir"}, "--data-dir needs"},
        {{"--data-dir", ""}, "--data-dir needs"}, // not the player's real folder by accident
        {{"--events", ""}, "--events needs"},
        {{"--assets"}, "--assets needs"},
        {{"--screenshot"}, "--screenshot needs"},
        {{"--size"}, "--size needs"},
        {{"--size", "540"}, "--size needs"},
        {{"--size", "540x"}, "--size needs"},
        {{"--size", "x960"}, "--size needs"},
        {{"--size", "15x960"}, "--size needs"},
        {{"--bot-player"}, "--bot-player needs"},
        {{"--bot-player", "expert"}, "--bot-player needs"},
        {{"--size", "540x8193"}, "--size needs"},
        {{"--size", "540x960x2"}, "--size needs"},
        {{"--headless", "--bogus"}, "unknown option --bogus"},
        {{"headless"}, "unknown option headless"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (const char* a : c.args)
            line += std::string(a) + " ";
        const auto parsed = Parse(c.args);
        // An accepted bad line ends the test here, because reading the message from it would
        // throw; a wrong message below only fails its own row.
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed)) << line;
        EXPECT_NE(std::get<std::string>(parsed).find(c.message), std::string::npos)
            << line << "-> " << std::get<std::string>(parsed);
    }
}

} // namespace
} // namespace tl
