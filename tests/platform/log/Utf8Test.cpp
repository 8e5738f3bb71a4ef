// What leaves the program is UTF-8 whatever came in: broken bytes become U+FFFD, one per maximal
// broken sequence, and the events file, the log and the analytics file all write such text
// instead of failing on it.

#include "platform/log/Utf8.h"
#include "platform/log/EventLog.h"
#include "platform/log/Log.h"
#include "platform/outside/AnalyticsService.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace tl {
namespace {

namespace fs = std::filesystem;

// The three bytes of U+FFFD in UTF-8, held as a std::string so that the table can join it to
// literals with +.
const std::string FFFD = "\xEF\xBF\xBD";

// How many replacements appear depends on how far a sequence was still possible. E2 82 is a proper
// start of a three-byte character, so both bytes become one U+FFFD. In ED A0 80 the A0 may not
// follow ED, so each of the three bytes is replaced by itself. The NUL case passes its length, as
// a plain literal would end at the NUL.
TEST(Utf8, BrokenSequencesBecomeOneReplacementEach) {
    struct Case {
        const char* name;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ascii", "save.json", "save.json"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"a lone high byte",
         "a\xFF"
         "b",
         "a" + FFFD + "b"},
        {"a lone continuation byte", "\x80", FFFD},
        {"C0 and C1 leads (overlong ASCII)", "\xC0\xAF\xC1\xBF", FFFD + FFFD + FFFD + FFFD},
        {"an overlong three-byte form", "\xE0\x80\xAF", FFFD + FFFD + FFFD},
        {"a surrogate", "\xED\xA0\x80", FFFD + FFFD + FFFD},
        {"past U+10FFFF", "\xF4\x90\x80\x80", FFFD + FFFD + FFFD + FFFD},
        {"a sequence cut short mid-text", "\xE2\x82z", FFFD + "z"},
        {"a sequence cut short at the end", "ok\xF0\x9F\x98", "ok" + FFFD},
        {"NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ValidUtf8(c.in), c.out) << c.name;
        // The checker and the converter must agree: text is valid exactly when converting it
        // changes nothing.
        EXPECT_EQ(IsValidUtf8(c.in), c.in == c.out) << c.name;
        // The output must itself be valid, so converting twice cannot add further replacements.
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.in))) << c.name;
    }
}

TEST(Utf8, NoWriterFailsOnBrokenText) {
    // A parser's message quoting a damaged save, as the save loader reports it.
    const std::string reason = "syntax error while parsing value - invalid literal; last read: '\xFF\xFE'";
    const fs::path folder = test::MakeTempFolder("utf8");
    struct Case {
        const char* writer;
        // Each writer runs only when the loop below calls it, so its failures are reported while
        // that case is being handled.
        std::function<std::string()> write; // returns what was written
    };
    const Case cases[] = {
        {"events file",
         [&] {
             EventLog log;
             EXPECT_TRUE(log.Open((folder / "events.jsonl").string()));
             // Broken bytes are put in a value and in a key, since both end up in the written
             // line.
             log.Emit("save_corrupt", {{"file", "Saved \xC0 Data.json"}, {"reason\xFF", reason}});
             EXPECT_FALSE(log.Failed()) << log.Failure();
             // Read while the log object is still open, so the line has to be in the file by the
             // time Emit returns.
             return test::ReadText(folder / "events.jsonl");
         }},
        {"log",
         [&] {
             Log::SetLevel(LogLevel::Info);
             ::testing::internal::CaptureStderr();
             Log::Warning("saved progress is unreadable ({})", reason);
             return ::testing::internal::GetCapturedStderr();
         }},
        {"analytics file",
         [&] {
             FileAnalytics analytics(folder / "analytics.jsonl");
             analytics.SetCollectionEnabled(true);
             analytics.SetUserProperty("ab_group", std::string("\xE0\x80group"));
             analytics.LogEvent("level_start", {{"reason", reason}, {"level", int64_t{3}}});
             return test::ReadText(folder / "analytics.jsonl");
         }},
    };
    for (const Case& c : cases) {
        const std::string written = c.write();
        EXPECT_TRUE(IsValidUtf8(written)) << c.writer << ": " << written;
        // FF and FE can never begin a character, so each becomes its own U+FFFD. Looking for the
        // text around them also catches a writer that passes by dropping the message.
        EXPECT_NE(written.find("last read: '" + FFFD + FFFD + "'"), std::string::npos)
            << c.writer << ": " << written;
        // The log writes plain text, so only the other two are parsed as JSON, one document per
        // line.
        if (c.writer != std::string("log")) {
            std::istringstream lines(written);
            std::string line;
            // With exceptions turned off, a line that does not parse comes back as discarded and
            // the loop goes on to the next.
            while (std::getline(lines, line))
                EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded())
                    << c.writer << ": " << line;
        }
    }
    // The error_code overload keeps a failed cleanup from throwing and failing the test.
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace
} // namespace tl
