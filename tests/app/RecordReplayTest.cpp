// A bot run recorded with --record and played back with --replay gives the same events file; a
// record that cannot be read, or whose header holds what the command line would refuse, stops the
// replay with a message naming the file and the line; a record that cannot be written stops the
// run and leaves no partial file.

#include "app/CommandLine.h"
#include "app/InputTape.h"
#include "app/Run.h"
#include "support/SmallDisk.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace tl {
namespace {

namespace fs = std::filesystem;

using test::ReadText;

// Gives each test a temporary folder of its own, which holds the saves, the events files and most
// of the records. The destructor deletes it even when an ASSERT has left the test early.
struct RecordReplay : ::testing::Test {
    RecordReplay() : folder(test::MakeTempFolder("record")) {}
    ~RecordReplay() override {
        // The overload that takes an error code reports a failed removal there instead of
        // throwing, and an exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // The name keeps two runs of one test apart: "played" and "replayed" get different data
    // folders and events files, so a replay neither starts from the save the first run left nor
    // overwrites the events it is compared with.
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

// The first run takes its input from the bot and writes it to the record. The second is given only
// the record, and its events file must then match the first one character for character.
TEST_F(RecordReplay, ABotRunPlayedBackFromItsRecordGivesTheSameEvents) {
    CommandLine played = Options("played");
    played.autoplay = true;
    played.level = 1;
    played.seed = 11;
    played.frames = 4000;
    played.calls = {"Spawners/SpawnersManager.ActivateAllSpawners"};
    played.recordFile = (folder / "input.jsonl").string();
    ASSERT_EQ(tl::Run(played), 0);

    CommandLine replayed = Options("replayed"); // no seed, level, bot or frames: the record has them
    replayed.replayFile = played.recordFile;
    ASSERT_EQ(tl::Run(replayed), 0);

    const std::string events = ReadText(played.eventsFile);
    // Without these two checks, a bot that did nothing would still pass, as two idle runs also
    // give equal files.
    EXPECT_NE(events.find("\"tap\""), std::string::npos);
    EXPECT_NE(events.find("\"card_picked\""), std::string::npos);
    EXPECT_EQ(ReadText(replayed.eventsFile), events);
    const std::string record = ReadText(played.recordFile);
    EXPECT_NE(record.find("\"press\""), std::string::npos);
    EXPECT_NE(record.find("\"release\""), std::string::npos);
    // The call has to be in the record too, because the replay's own options don't name it.
    EXPECT_NE(record.find("\"calls\":[\"Spawners/SpawnersManager.ActivateAllSpawners\"]"), std::string::npos);
}

// A header with one field replaced or added.
std::string Header(const std::string& field) {
    // The ordered type keeps the members as written here: a replaced field stays in its place and
    // a new one, such as "calls", goes to the end.
    nlohmann::ordered_json header = nlohmann::ordered_json::parse(
        R"({"record":"trapline input","version":1,"seed":1,"level":1,"size":[540,960]})");
    // The argument is a bare member such as "level":0, and the braces make it an object that can
    // be parsed.
    const auto replacement = nlohmann::ordered_json::parse("{" + field + "}");
    for (auto it = replacement.begin(); it != replacement.end(); ++it)
        header[it.key()] = it.value();
    return header.dump() + "\n";
}

TEST_F(RecordReplay, ARecordThatCannotBeReadNamesTheFileAndTheLine) {
    const std::string header =
        R"({"record":"trapline input","version":1,"seed":1,"level":1,"size":[540,960]})";
    struct Case {
        const char* name;
        std::string text;
        const char* message;
    };
    // Each message is only the part of the error that has to appear, starting at the line number
    // where there is one. The out-of-range whole numbers include values that would look valid if
    // cut to 32 bits: 4294967296 is 2^32 and would become 0, an allowed end.
    const Case cases[] = {
        {"missing", "", "cannot read"},
        {"notarecord", "{\"frame\": 1}\n", ":1: expected the header of an input record"},
        {"noseed", R"({"record":"trapline input","version":1,"level":1,"size":[540,960]})",
         ":1: expected \"seed\""},
        {"badline", header + "\n{\"frame\":3,\"press\":[1]}\n",
         ":2: expected \"press\", \"move\" or \"release\""},
        {"notjson", header + "\n{\"frame\":3,\n", ":2: expected a JSON object"},
        {"headerkind", R"({"record":5,"version":"1"})", ":1: expected the header of an input record"},
        // The header takes what the command line takes for --level, --size, --call and --frames.
        {"level0", Header(R"("level":0)"), ":1: expected \"level\", a level number from 1 to 2147483647"},
        {"levelminus1", Header(R"("level":-1)"), ":1: expected \"level\""},
        {"level2p32", Header(R"("level":4294967297)"), ":1: expected \"level\""}, // not level 1
        {"levelfloat", Header(R"("level":2.5)"), ":1: expected \"level\""},
        {"levelstring", Header(R"("level":"3")"), ":1: expected \"level\""},
        {"size1e308", Header(R"("size":[1e308,960])"), ":1: expected \"size\""},
        {"sizehuge", Header(R"("size":[100000,100000])"),
         ":1: expected \"size\", [width, height] with both whole "
         "numbers from 16 to 8192"},
        {"sizesmall", Header(R"("size":[15,960])"), ":1: expected \"size\""},
        {"sizefraction", Header(R"("size":[540.5,960])"), ":1: expected \"size\""},
        {"call", Header(R"("calls":["/Spawners.Go"])"), ":1: expected \"calls\""},
        {"endnegative", header + "\n{\"end\":-1}\n",
         ":2: expected \"end\", a whole number from 0 to 2147483647"},
        {"endstring", header + "\n{\"end\":\"600\"}\n", ":2: expected \"end\""},
        {"endhuge", header + "\n{\"end\":4294967296}\n", ":2: expected \"end\""},
        // Values a float cannot hold are refused before they are narrowed.
        {"press1e308", header + "\n{\"frame\":3,\"press\":[1e308,5]}\n", ":2: expected \"press\""},
        {"dt1e308", header + "\n{\"frame\":3,\"dt\":1e308}\n", ":2: expected \"dt\", seconds"},
        {"windowhuge", header + "\n{\"frame\":3,\"size\":[1e308,5]}\n", ":2: expected \"size\""},
    };
    for (const Case& c : cases) {
        CommandLine o = Options(c.name);
        o.replayFile = (folder / (std::string(c.name) + ".rec")).string();
        // A case with no text gets no file at all. For the others, the temporary stream closes at
        // the end of the statement, so the text is on disk before it is read.
        if (!c.text.empty()) std::ofstream(o.replayFile) << c.text;
        std::string error;
        // A record may be refused at either step. Opening is tried only once the header has been
        // accepted, and both steps report through the same string.
        bool ok = InputTape::ApplyReplayHeader(o, &error);
        if (ok) ok = InputTape::Open(o, &error) != nullptr;
        EXPECT_FALSE(ok) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(o.replayFile), std::string::npos) << c.name << ": " << error;
        // A full run must refuse the record as well, with exit status 1.
        EXPECT_EQ(tl::Run(o), 1) << c.name;
    }
}

TEST_F(RecordReplay, OnlyARegularFileOfBoundedSizeIsReadAsARecord) {
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path huge = folder / "huge.rec";
    // The header is well formed, so the size is what is left to refuse.
    std::ofstream(huge) << R"({"record":"trapline input","version":1,"seed":1,"size":[540,960]})"
                        << "\n";
    // One byte past the limit tests the boundary itself.
    fs::resize_file(huge, InputTape::RECORD_FILE_LIMIT + 1); // sparse: no disk is filled
    struct Case {
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {fifo, "not a regular file"},        // would wait for a writer for ever
        {"/dev/zero", "not a regular file"}, // would never end
        {huge, "larger than"},
        {folder, "not a regular file"},
    };
    for (const Case& c : cases) {
        // One name can serve all the cases because only the header is read here and no run starts.
        CommandLine o = Options("refused");
        o.replayFile = c.file.string();
        std::string error;
        EXPECT_FALSE(InputTape::ApplyReplayHeader(o, &error)) << c.file;
        EXPECT_NE(error.find("cannot read " + c.file.string() + ": " + c.reason), std::string::npos) << error;
    }
}

TEST_F(RecordReplay, ARunFromTheStartSceneRecordsNoLevelAndReplaysThroughIt) {
    CommandLine played = Options("start-played");
    played.autoplay = true;
    played.frames = 600;
    played.recordFile = (folder / "start.jsonl").string();
    ASSERT_EQ(tl::Run(played), 0);
    // The record leaves the field out when no level was chosen. Writing 0 would not do, as a
    // header with level 0 is refused.
    EXPECT_EQ(ReadText(played.recordFile).find("\"level\""), std::string::npos);

    CommandLine replayed = Options("start-replayed");
    replayed.replayFile = played.recordFile;
    // Applying the header by hand lets the test look at the options it fills in. The same options
    // then go to the run.
    ASSERT_TRUE(InputTape::ApplyReplayHeader(replayed, nullptr));
    EXPECT_EQ(replayed.level, 0);
    // The options above set no frame count, so the 600 comes from the record.
    EXPECT_EQ(replayed.frames, 600);
    ASSERT_EQ(tl::Run(replayed), 0);
    EXPECT_EQ(ReadText(replayed.eventsFile), ReadText(played.eventsFile));
}

TEST_F(RecordReplay, ARecordThatCannotBeWrittenStopsTheRunAndLeavesNoFile) {
    // A bot run writes a little more than 4 kB of input in this many frames.
    test::SmallDisk disk(4096);
    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {"a full device", "/dev/full", "cannot write /dev/full: No space left on device"},
        {"a disk that fills up during the run", disk.Folder() / "input.jsonl", "cannot write "},
    };
    for (const Case& c : cases) {
        CommandLine o = Options("full");
        o.eventsFile.clear();
        o.autoplay = true;
        o.level = 1;
        o.seed = 11;
        o.frames = 12000;
        o.calls = {"Spawners/SpawnersManager.ActivateAllSpawners"};
        o.recordFile = c.file.string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(tl::Run(o), 1) << c.name;
        // The capture has to be collected on every pass, since GoogleTest allows only one capture
        // of stderr at a time.
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The second case gives only the start of the message, and the next check looks for the
        // path.
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.file.string()), std::string::npos) << c.name << ": " << err;
    }
    EXPECT_TRUE(disk.Files().empty()); // neither the record nor its temporary file
}

} // namespace
} // namespace tl
