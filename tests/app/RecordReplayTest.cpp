// A bot run recorded with --record and played back with --replay gives the same events file; a
// record that cannot be read stops the replay with a message naming the file and the line.

#include "app/CommandLine.h"
#include "app/InputTape.h"
#include "app/Run.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tl {
namespace {

namespace fs = std::filesystem;

using test::ReadText;

// Plays the game through tl::Run with the bot while its input is recorded, then runs it again from
// that record and compares the text of the two events files. The second test writes damaged
// records and passes each through ApplyReplayHeader, InputTape::Open and finally a whole run.
// Options gives every name its own data folder and events file, so the save from the first run
// cannot influence the replay.
struct RecordReplay : ::testing::Test {
    RecordReplay() : folder(test::MakeTempFolder("record")) {}
    ~RecordReplay() override {
        // The error_code overload reports a failed removal instead of throwing, and an exception
        // leaving a destructor would end the test program.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    CommandLine Options(const std::string& name) {
        CommandLine o;
        o.headless = true;
        o.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        o.dataDir = folder / ("data-" + name);
        o.eventsFile = (folder / (name + ".jsonl")).string();
        return o;
    }
    fs::path folder;
};

TEST_F(RecordReplay, ABotRunPlayedBackFromItsRecordGivesTheSameEvents) {
    CommandLine played = Options("played");
    played.autoplay = true;
    played.level = 1;
    played.seed = 11;
    played.frames = 4000;
    // The replay's options do not repeat this call, so it has to travel in the record; the last
    // check of this test looks for it there.
    played.calls = {"Spawners/SpawnersManager.ActivateAllSpawners"};
    played.recordFile = (folder / "input.jsonl").string();
    ASSERT_EQ(tl::Run(played), 0);

    CommandLine replayed = Options("replayed"); // no seed, level, bot or frames: the record has them
    replayed.replayFile = played.recordFile;
    ASSERT_EQ(tl::Run(replayed), 0);

    const std::string events = ReadText(played.eventsFile);
    // Equal files alone would also fit two runs in which nothing happened, so the first must
    // contain a tap and a picked card.
    EXPECT_NE(events.find("\"tap\""), std::string::npos);
    EXPECT_NE(events.find("\"card_picked\""), std::string::npos);
    EXPECT_EQ(ReadText(replayed.eventsFile), events);
    const std::string record = ReadText(played.recordFile);
    EXPECT_NE(record.find("\"press\""), std::string::npos);
    EXPECT_NE(record.find("\"release\""), std::string::npos);
    EXPECT_NE(record.find("\"calls\":[\"Spawners/SpawnersManager.ActivateAllSpawners\"]"), std::string::npos);
}

TEST_F(RecordReplay, ARecordThatCannotBeReadNamesTheFileAndTheLine) {
    const std::string header =
        R"({"record":"trapline input","version":1,"seed":1,"level":1,"size":[540,960]})";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"missing", "", "cannot read"},
        {"notarecord", "{\"frame\": 1}\n", ":1: expected the header of an input record"},
        {"noseed", R"({"record":"trapline input","version":1,"level":1,"size":[540,960]})",
         ":1: expected \"seed\""},
        {"badline", header + "\n{\"frame\":3,\"press\":[1]}\n",
         ":2: expected \"press\", \"move\" or \"release\""},
        {"notjson", header + "\n{\"frame\":3,\n", ":2: expected a JSON object"},
    };
    for (const Case& c : cases) {
        CommandLine o = Options(c.name);
        o.replayFile = (folder / (std::string(c.name) + ".rec")).string();
        // An empty text creates no file at all, so the "missing" row tests an absent record rather
        // than an empty one.
        if (!c.text.empty()) std::ofstream(o.replayFile) << c.text;
        std::string error;
        bool ok = InputTape::ApplyReplayHeader(o, &error);
        // Open is tried only when the header was accepted, so error still holds the message of the
        // step that failed.
        if (ok) ok = InputTape::Open(o, &error) != nullptr;
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(o.replayFile), std::string::npos) << c.name << ": " << error;
        EXPECT_EQ(tl::Run(o), 1) << c.name;
    }
}

} // namespace
} // namespace tl
