// Files from outside read without trusting them: only regular files under a size cap, JSON that
// never throws or nests without end, damaged files kept as numbered copies, leftovers of
// interrupted writes cleared at start-up, and a file the game may not read left alone.

#include "platform/storage/SafeRead.h"
#include "platform/scene/Engine.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/PreferenceStore.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {
namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so it is flushed and closed by the end of the statement, and the next
// line of a test already sees the whole file. An existing file is truncated first.
void Write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct Folder {
    Folder() { Log::SetLevel(LogLevel::Off); }
    fs::path dir = test::MakeTempFolder("storage");
    ~Folder() {
        std::error_code ec;
        // The overload taking an error code does not throw on a file system error; an exception
        // leaving a destructor would end the whole test program.
        fs::remove_all(dir, ec);
    }
};

// Runs `body` in a child process as an unprivileged user, so permissions apply even when the
// tests run as root; the child exits 0 when `body` holds.
void AsUnprivilegedUser(const std::function<bool()>& body) {
    // The group is dropped before the user, because a process that has given up root may no longer
    // change its group. Exit code 2 means the switch of user failed and 1 means `body` returned
    // false; both fail the expectation of 0. The body runs in a child, so changes it makes to
    // variables are lost to the test, while changes to files remain.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            std::_Exit(body() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ReadRegularFile, ReadsOnlyRegularFilesUnderTheCapAndNeverBlocks) {
    Folder f;
    Write(f.dir / "small.json", "{}");
    Write(f.dir / "big.json", "");
    // Growing the empty file sets its length to one byte over the cap without writing any content.
    fs::resize_file(f.dir / "big.json", SMALL_FILE_LIMIT + 1);
    // Nothing ever writes to this pipe, so a plain blocking open for reading would hang here. That
    // is how the test covers the "never blocks" part.
    ASSERT_EQ(::mkfifo((f.dir / "fifo.json").c_str(), 0644), 0);
    // The two links differ only in their target: one leads to an endless character device and is
    // refused, the other to a regular file and is read. The kind of the target decides, not the
    // fact that the path is a link.
    fs::create_symlink("/dev/zero", f.dir / "zero.json");
    fs::create_symlink(f.dir / "small.json", f.dir / "link.json");
    fs::create_directory(f.dir / "folder.json");
    struct Case {
        const char* name;
        ReadStatus status;
    };
    // `missing.json` is deliberately never created above. Each status other than Ok must also come
    // with a reason.
    const Case cases[] = {
        {"small.json", ReadStatus::Ok},          {"link.json", ReadStatus::Ok},
        {"missing.json", ReadStatus::Missing},   {"big.json", ReadStatus::TooLarge},
        {"fifo.json", ReadStatus::NotRegular},   {"zero.json", ReadStatus::NotRegular},
        {"folder.json", ReadStatus::NotRegular},
    };
    for (const Case& c : cases) {
        const FileText text = ReadRegularFile(f.dir / c.name, SMALL_FILE_LIMIT);
        EXPECT_EQ(text.status, c.status) << c.name << ": " << text.reason;
        if (c.status == ReadStatus::Ok)
            EXPECT_EQ(text.text, "{}");
        else
            EXPECT_FALSE(text.reason.empty()) << c.name;
    }
}

TEST(ReadRegularFile, AFileWithoutReadPermissionIsNoPermission) {
    Folder f;
    // The file loses all its permission bits while the folder is opened to everyone, so it is the
    // file's own mode that refuses the read, not the folder's.
    Write(f.dir / "secret.json", "{}");
    ::chmod((f.dir / "secret.json").c_str(), 0);
    ::chmod(f.dir.c_str(), 0777);
    AsUnprivilegedUser([&] {
        return ReadRegularFile(f.dir / "secret.json", SMALL_FILE_LIMIT).status == ReadStatus::NoPermission;
    });
}

TEST(ParseJsonText, RefusesWhatTheParserCannotHoldWithAMessage) {
    struct Case {
        std::string text;
        bool parses;
        const char* reason; // part of the message when it does not
    };
    // 1e400 is beyond the largest double, about 1.8e308. The 100000 open brackets are also an
    // unfinished document, but the depth message must win. The 600 quotes pair up as 300 empty
    // strings with no commas between them, so they fail as syntax and not as depth. 512 nested
    // arrays are exactly at the limit and still parse.
    const Case cases[] = {
        {R"({"a": [1, 2]})", true, ""},
        {R"({"a": 1e400})", false, "number overflow"},
        {R"({"a": )", false, "parse error"},
        {std::string(100000, '['), false, "nested at most 512 deep"},
        {"[" + std::string(600, '"') + "]", false, "parse error"},
        {R"(["[[[[[[[[", "{{{{{{"])", true, ""}, // brackets inside strings do not nest
        {std::string(512, '[') + std::string(512, ']'), true, ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto json = ParseJsonText(c.text, error);
        EXPECT_EQ(json.has_value(), c.parses) << c.text.substr(0, 40);
        if (!c.parses) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.text.substr(0, 40) << ": " << error;
        }
    }
}

// Seven damaged files are set aside in turn. The first five fill the five names, the sixth takes
// the place of "damaged 1" and the seventh that of "damaged 2", which leaves 3 to 7.
TEST(KeepDamagedCopy, KeepsFiveNumberedCopiesTheOldestGivingWay) {
    Folder f;
    const fs::path file = f.dir / "save.json";
    for (int i = 1; i <= 7; ++i) {
        Write(file, "damaged " + std::to_string(i));
        // Distinct times, so "oldest" is well defined on coarse file systems too.
        fs::last_write_time(file, fs::file_time_type::clock::now() + std::chrono::seconds(i));
        // The damaged file is moved away, not duplicated: its own name must be free afterwards.
        ASSERT_TRUE(KeepDamagedCopy(file)) << i;
        EXPECT_FALSE(fs::exists(file));
    }
    // Names and contents are gathered in separate sets, so the test fixes which copies survive but
    // not which number each one carries. Two copies with the same content would shrink the second
    // set and fail the comparison.
    std::set<std::string> names, contents;
    for (const auto& e : fs::directory_iterator(f.dir)) {
        names.insert(e.path().filename().string());
        contents.insert(*ReadWholeFile(e.path()));
    }
    EXPECT_EQ(names, (std::set<std::string>{"save.json.corrupt", "save.json.corrupt.1", "save.json.corrupt.2",
                                            "save.json.corrupt.3", "save.json.corrupt.4"}));
    EXPECT_EQ(contents,
              (std::set<std::string>{"damaged 3", "damaged 4", "damaged 5", "damaged 6", "damaged 7"}));
}

TEST(RemoveStaleTemporaries, TheEngineClearsLeftoversOfInterruptedWritesAtStartUp) {
    Folder f;
    // The two names that must go end in ".tmp-" and six characters. The two that must stay have
    // one and eleven characters after it, so a user's file that merely looks similar is not
    // deleted.
    for (const char* name : {"Saved General Data.json", "Saved General Data.json.tmp-a1B2c3",
                             "preferences.json.tmp-XyZ789", "notes.tmp-1", "keep.tmp-toolongname"})
        Write(f.dir / name, "x");
    { Engine engine(EngineSettings{TRAPLINE_FIXTURES, f.dir, "scenes/build.json", 1}); }
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(f.dir))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names,
              (std::set<std::string>{"Saved General Data.json", "notes.tmp-1", "keep.tmp-toolongname"}));
}

TEST(PreferenceStore, ADamagedFileIsSetAsideAndSettingsStartFromDefaults) {
    Folder f;
    const fs::path file = f.dir / "preferences.json";
    // The three texts fail in different ways: an object cut short, valid JSON that is not an
    // object, and a number too large for a double. Each round overwrites the good file that the
    // round before saved, so each adds one more numbered copy.
    for (const char* text : {"{\"Sound\": ", "[1]", "1e400"}) {
        Write(file, text);
        PreferenceStore prefs(file);
        EXPECT_FALSE(prefs.HasKey("Sound")) << text;
        EXPECT_TRUE(prefs.SavingEnabled());
        prefs.SetInt("Sound", 1);
        // The second store reads the file while `prefs` is still alive, so the value must have
        // reached the disk in SetInt itself and not in the destructor.
        EXPECT_EQ(PreferenceStore(file).GetInt("Sound"), 1) << text;
    }
    // The first round's text is under the plain name and the third round's under ".2". A missing
    // copy becomes an empty string and fails the comparison instead of dereferencing an empty
    // optional.
    EXPECT_EQ(ReadWholeFile(f.dir / "preferences.json.corrupt").value_or(""), "{\"Sound\": ");
    EXPECT_EQ(ReadWholeFile(f.dir / "preferences.json.corrupt.2").value_or(""), "1e400");
}

// Cutting these values down to 32 bits would give believable results: 4294967297 is 2^32 + 1 and
// would become 1, and 18446744073709551615 would become -1. The fallback of 9 cannot be mistaken
// for either.
TEST(PreferenceStore, NumbersOutsideAnIntGiveTheFallback) {
    Folder f;
    Write(f.dir / "preferences.json",
          R"({"Big": 4294967297, "Huge": 18446744073709551615, "Low": -4294967297, "Ok": -3})");
    PreferenceStore prefs(f.dir / "preferences.json");
    EXPECT_EQ(prefs.GetInt("Big", 9), 9);
    EXPECT_EQ(prefs.GetInt("Huge", 9), 9);
    EXPECT_EQ(prefs.GetInt("Low", 9), 9);
    EXPECT_EQ(prefs.GetInt("Ok", 9), -3);
}

TEST(PreferenceStore, AFileThatCannotBeReadIsKeptAndNothingIsWrittenOverIt) {
    Folder f;
    const fs::path file = f.dir / "preferences.json";
    Write(file, R"({"Sound": 0})");
    ::chmod(file.c_str(), 0);
    ::chmod(f.dir.c_str(), 0777);
    // The store is destroyed when the body returns, before the child exits, so a write from its
    // destructor would be caught by the checks below as well.
    AsUnprivilegedUser([&] {
        PreferenceStore prefs(file);
        prefs.SetInt("Sound", 1);
        return !prefs.SavingEnabled();
    });
    EXPECT_EQ(ReadWholeFile(file).value_or(""), R"({"Sound": 0})");
    // A file that may not be read is not treated as damaged, so no copy is set aside.
    EXPECT_FALSE(fs::exists(f.dir / "preferences.json.corrupt"));
}

} // namespace
} // namespace tl
