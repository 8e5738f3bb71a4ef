// A data file the game cannot use is reported at its place: the message names the file, the JSON
// path inside it and what was expected there, whatever the mistake (a folder where a file belongs,
// a settings file deleted, a drawing file read before any GL context, a record type with no
// registered name).

#include "app/CommandLine.h"
#include "app/Run.h"
#include "app/Screenshot.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace tl {
namespace {

namespace fs = std::filesystem;

// Each test damages its own copy of the assets in a temporary folder, so the source assets stay as
// they are.
struct BadDataPlace : ::testing::Test {
    ~BadDataPlace() override {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    CommandLine Options() {
        CommandLine o;
        o.headless = true;
        o.level = 1;
        o.frames = 5;
        o.assetsDir = assets;
        o.dataDir = folder / "data";
        return o;
    }

    // Declared before assets, whose initializer reads it.
    fs::path folder = test::MakeTempFolder("badplace");
    fs::path assets = folder / "assets";
};

TEST_F(BadDataPlace, EachMessageNamesTheFileThePathAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& assets)> damage;
        bool screenshot;
        std::string message;
        const char* notIn; // a misleading part the message must not have
    };
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // run reads it.
    const auto write = [](const fs::path& file, const char* text) { std::ofstream(file) << text; };
    const Case cases[] = {
        {"an asset reference to a folder",
         [](const fs::path& a) {
             // The file has to go first, since a folder cannot be created over it; the path then
             // exists but is no regular file.
             fs::remove(a / "data/haptics.json");
             fs::create_directory(a / "data/haptics.json");
         },
         false,
         "scenes/level1.json: at /objects/0/components/4/_settings/asset: expected the name of a data file "
         "(\"data/haptics.json\" is a folder)",
         "not a regular file"},
        {"a record type registered by no name",
         [&](const fs::path& a) {
             // "Tap" is the unknown field. "N2tl" begins the mangled name of a type in namespace
             // tl, so finding it would mean the message shows the raw type name instead of
             // HapticSettings.
             write(a / "data/haptics.json", R"({"EnemyTapImpact": "LightImpact", "Tap": 1})");
         },
         false, "data/haptics.json: at /Tap: expected a field of HapticSettings (it has no field \"Tap\")",
         "N2tl"},
        {"a deleted physics settings file", [](const fs::path& a) { fs::remove(a / "data/physics.json"); },
         false, "data/physics.json: at /: no such file", "layer"},
        {"a bad sprite drawing before any GL context",
         [&](const fs::path& a) {
             // The only sprite has no name, hence /sprites/0/name. The screenshot run must report
             // that rather than complain about a GL context.
             write(a / "ui/sprites.json", R"({"sprites": [{"size": [8, 8], "shapes": []}]})");
         },
         true, "trapline: ui/sprites.json: at /sprites/0/name: expected a string", "GL context"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a fresh copy; otherwise the folder left in place of haptics.json
        // by the first case would still be there for the next ones.
        fs::remove_all(assets);
        fs::copy(fs::path(TRAPLINE_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        c.damage(assets);
        CommandLine o = Options();
        if (c.screenshot) o.screenshotFile = (folder / "shot.png").string();
        ::testing::internal::CaptureStderr();
        const int code = c.screenshot ? RunScreenshot(o) : RunHeadless(o);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
        if (c.notIn) {
            EXPECT_EQ(err.find(c.notIn), std::string::npos) << err;
        }
    }
}

TEST_F(BadDataPlace, SoundBankValuesOutsideTheirRangesAreRefused) {
    struct Case {
        const char* field;
        // Pasted into the JSON as written, so -100000000 and -1e8 test two spellings of one
        // number.
        const char* value;
        const char* message;
    };
    const Case cases[] = {
        {"Volume", "-1", "data/sounds.json: at /Sounds/0/Volume: expected a number from 0 to 1 (got -1)"},
        {"Volume", "1.5", "data/sounds.json: at /Sounds/0/Volume: expected a number from 0 to 1 (got 1.5)"},
        {"MaxVoices", "-100000000",
         "data/sounds.json: at /Sounds/0/MaxVoices: expected a whole number from 1 to 32 (got -1e+08)"},
        {"MaxVoices", "-1e8", "data/sounds.json: at /Sounds/0/MaxVoices: expected a whole number"},
        {"MaxVoices", "0", "data/sounds.json: at /Sounds/0/MaxVoices: expected a whole number from 1 to 32"},
        {"MinGap", "-0.5",
         "data/sounds.json: at /Sounds/0/MinGap: expected a number of at least 0 (got -0.5)"},
    };
    fs::copy(fs::path(TRAPLINE_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
    // Read once before any damage; each case edits this text, so only one value is wrong at a
    // time.
    const std::string original = *ReadWholeFile(assets / "data/sounds.json");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.value);
        std::string text = original;
        // Finds the first entry with the field, which has to be sound 0 because the messages name
        // /Sounds/0.
        const size_t at = text.find("\"" + std::string(c.field) + "\": ");
        ASSERT_NE(at, std::string::npos);
        // The value runs from after the colon and space to the next comma, newline or brace: in
        // "Volume": 0.8, just 0.8 is replaced, giving "Volume": -1, in the first case.
        const size_t from = text.find(": ", at) + 2, to = text.find_first_of(",\n}", from);
        text.replace(from, to - from, c.value);
        std::ofstream(assets / "data/sounds.json") << text;
        ::testing::internal::CaptureStderr();
        const int code = RunHeadless(Options());
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find(c.message), std::string::npos) << err;
    }
}

} // namespace
} // namespace tl
