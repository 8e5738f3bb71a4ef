// Saved progress: first run, copies sharing the array, a second manager, reset, damaged files.

#include "core/SaveLoadManager.h"
#include "core/RegisterCoreTypes.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace tl {
namespace {

// These tests run a SaveLoadManager in a headless engine and compare the record it hands out with
// the file in the engine's data folder. SaveWorld ties the two together: a test prepares the file,
// calls Make(), then asks the manager or parses the file again. The file has to be in place before
// Make(), because the tests read HasSave() and GeneralData() straight after it, without running a
// frame. SaveFixture gives each test one such world, and loops over bad files build another per
// case so that kept copies don't mix.
struct SaveWorld {
    SaveLoadManager& Make() {
        SceneObject& o = t.scene().CreateObject("Saves");
        return o.Add<SaveLoadManager>(); // identifier "" gives "Saved  Data.json"
    }
    std::filesystem::path File() const { return t.dataFolder / "Saved  Data.json"; }
    // The ordered JSON type keeps keys in file order, which the first test compares. The file must
    // exist, since the optional is dereferenced unchecked.
    nlohmann::ordered_json FileJson() const { return nlohmann::ordered_json::parse(*ReadWholeFile(File())); }
    test::TestEngine t;
};
struct SaveFixture : ::testing::Test, SaveWorld {};

TEST_F(SaveFixture, NoFileGivesDefaultsAndTheFirstWriteCreatesIt) {
    SaveLoadManager& m = Make();
    EXPECT_FALSE(m.HasSave());
    JsonGeneralData d = m.GeneralData();
    EXPECT_EQ(d.CurrentLevel, 0);
    // Null here, not empty: an array appears only once somebody sets one, while ResetSaves leaves
    // an empty one.
    EXPECT_EQ(d.TrapsUpgradesLevels, nullptr);
    d.CurrentLevel = 1;
    m.SaveGeneralData(d);
    EXPECT_TRUE(m.HasSave());
    const auto j = FileJson();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys.push_back(it.key());
    // TrapsUpgradesLevels is still null when this record is saved, yet its key is written too.
    EXPECT_EQ(keys, (std::vector<std::string>{"MoneyInitialized", "TutorialPassed", "CurrentLevel",
                                              "ShopIndex", "Money", "TrapsUpgradesLevels"}));
    EXPECT_EQ(j["CurrentLevel"], 1);
}

TEST_F(SaveFixture, CopiesAreValuesButShareTheArray) {
    SaveLoadManager& m = Make();
    JsonGeneralData d = m.GeneralData();
    d.TrapsUpgradesLevels = std::make_shared<std::vector<int32_t>>(3, 0);
    m.SaveGeneralData(d);
    JsonGeneralData copy = m.GeneralData();
    // Money belongs to the copy alone, but the array sits behind a shared_ptr, so the write to
    // element 1 shows up in the manager's record without a save.
    copy.Money = 500;
    (*copy.TrapsUpgradesLevels)[1] = 2;
    EXPECT_EQ(m.GeneralData().Money, 0);
    EXPECT_EQ((*m.GeneralData().TrapsUpgradesLevels)[1], 2);
}

TEST_F(SaveFixture, ASecondManagerNeitherReplacesTheFirstNorReadsTheFile) {
    SaveLoadManager& first = Make();
    JsonGeneralData d;
    d.Money = 10;
    first.SaveGeneralData(d);
    // Three values tell the outcomes apart: 99 would mean the second manager read the file, 10
    // that it took over the first one's record, and 0 that it did neither.
    ASSERT_TRUE(WriteFileAtomically(File(), R"({"Money": 99})"));
    SaveLoadManager& second = Make();
    EXPECT_EQ(SaveLoadManager::Instance(), &first);
    EXPECT_EQ(second.GeneralData().Money, 0);
}

TEST_F(SaveFixture, ResetLeavesFlagsOffZerosAndAnEmptyArray) {
    SaveLoadManager& m = Make();
    JsonGeneralData d;
    // Every field gets a value other than its default, so a field the reset forgot would show in
    // the file.
    d.TutorialPassed = d.MoneyInitialized = true;
    d.CurrentLevel = d.ShopIndex = d.Money = 4;
    d.TrapsUpgradesLevels = std::make_shared<std::vector<int32_t>>(2, 1);
    m.SaveGeneralData(d);
    m.ResetSaves();
    const auto j = FileJson();
    EXPECT_EQ(j, nlohmann::ordered_json::parse(R"({"MoneyInitialized": false, "TutorialPassed": false,
        "CurrentLevel": 0, "ShopIndex": 0, "Money": 0, "TrapsUpgradesLevels": []})"));
}

TEST_F(SaveFixture, PartialFilesKeepDefaultsForMissingKeysAndIgnoreUnknownOnes) {
    // A null array counts as absent and does not spoil the file, unlike the text given for Money
    // in the next test.
    ASSERT_TRUE(WriteFileAtomically(File(), R"({"Money": 7, "Extra": "x", "TrapsUpgradesLevels": null})"));
    SaveLoadManager& m = Make();
    EXPECT_TRUE(m.HasSave());
    EXPECT_EQ(m.GeneralData().Money, 7);
    EXPECT_EQ(m.GeneralData().CurrentLevel, 0);
}

TEST_F(SaveFixture, UnreadableFilesAreKeptAsideAndTheGameStartsFromDefaults) {
    // The large numbers are chosen for what wrapping would make of them: cut to 32 bits,
    // 4294967297 turns into 1, a believable level, and 1099511627776 into 0. The run of brackets
    // is deep nesting in only 100000 bytes, well below the 1 MB that a later test exceeds.
    const std::string damaged[] = {R"({"MoneyInitialized": tr)", R"([1, 2])", R"({"Money": "lots"})", "",
                                   // numbers that do not fit the record: never wrapped, never an abort
                                   R"({"CurrentLevel": 4294967297})", R"({"Money": 18446744073709551615})",
                                   R"({"TrapsUpgradesLevels": [0, 1099511627776]})",
                                   R"({"TrapsUpgradesLevels": [-1099511627776]})", R"({"Money": 1e400})",
                                   std::string(100000, '[')};
    for (const std::string& text : damaged) {
        // A new folder per text, since a second damaged file in the same one would be kept under a
        // numbered name instead of plain .corrupt.
        SaveWorld fresh;
        ASSERT_TRUE(WriteFileAtomically(fresh.File(), text));
        SaveLoadManager& m = fresh.Make();
        EXPECT_FALSE(m.HasSave()) << text.substr(0, 60);
        EXPECT_EQ(m.GeneralData().Money, 0) << text.substr(0, 60);
        auto corrupt = fresh.File();
        corrupt += ".corrupt";
        EXPECT_EQ(ReadWholeFile(corrupt).value_or("<missing>"), text);
        // The damaged file is moved, not copied, which leaves its name free for the next save.
        EXPECT_FALSE(std::filesystem::exists(fresh.File()));
    }
}

TEST_F(SaveFixture, EachDamagedSaveIsKeptBesideTheEarlierOnes) {
    for (const char* text : {"first", "second"}) {
        // A new run: the manager of the last one is gone.
        t.scene().DestroyAllButKeptAlive();
        // The old manager has to be gone before Make(): while one lives, a second does not read
        // the file.
        t.Frames(1);
        ASSERT_TRUE(WriteFileAtomically(File(), text));
        EXPECT_FALSE(Make().HasSave());
    }
    EXPECT_EQ(ReadWholeFile(File().string() + ".corrupt").value_or("<missing>"), "first");
    EXPECT_EQ(ReadWholeFile(File().string() + ".corrupt.1").value_or("<missing>"), "second");
}

// Files that are not plain files are refused at once: reading them would block or never end.
TEST_F(SaveFixture, SpecialFilesInPlaceOfTheSaveAreSetAsideWithoutBlocking) {
    struct Case {
        const char* name;
        // Returns void because the ASSERT macros need it. A failed one leaves only the lambda, and
        // the loop body still runs.
        std::function<void(const std::filesystem::path&)> make;
    };
    const Case cases[] = {
        {"fifo", [](const auto& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"link to /dev/zero", [](const auto& p) { std::filesystem::create_symlink("/dev/zero", p); }},
        {"over 1 MB",
         [](const auto& p) {
             ASSERT_TRUE(WriteFileAtomically(p, "{}"));
             // Grows the file to 1048577 bytes, one more than 1 MB, so its size is what gets it
             // refused.
             std::filesystem::resize_file(p, (1 << 20) + 1);
         }},
    };
    for (const Case& c : cases) {
        SaveWorld fresh;
        c.make(fresh.File());
        SaveLoadManager& m = fresh.Make();
        EXPECT_FALSE(m.HasSave()) << c.name;
        auto kept = fresh.File();
        kept += ".corrupt";
        // symlink_status looks at the entry itself and does not follow the kept link to its
        // target.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(kept))) << c.name;
        JsonGeneralData d;
        d.CurrentLevel = 2;
        m.SaveGeneralData(d);
        EXPECT_EQ(fresh.FileJson()["CurrentLevel"], 2) << c.name << ": saving goes on with a plain file";
    }
}

TEST_F(SaveFixture, ASaveThatCannotBeReadIsKeptAndTheRunSavesNothing) {
    // Mode 0 stops the file from being read, while the folder stays open to all. The child below
    // could therefore rename or replace the save, and finding it untouched shows that the manager
    // held back.
    ASSERT_TRUE(WriteFileAtomically(File(), R"({"CurrentLevel": 12, "Money": 300})"));
    ::chmod(File().c_str(), 0);
    ::chmod(t.dataFolder.c_str(), 0777);
    // The block runs in a child process, so dropping root there leaves the test itself unchanged.
    // Root would ignore mode 0. The group goes first, because after setuid the process may no
    // longer change it. Only the exit code comes back: 2 when the drop failed, 1 when a check did,
    // 0 when all held.
    EXPECT_EXIT(
        {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) std::_Exit(2);
            SaveLoadManager& m = Make();
            JsonGeneralData d = m.GeneralData();
            d.CurrentLevel = 1; // what a reset to defaults would write
            m.SaveGeneralData(d);
            const bool kept = !std::filesystem::exists(File().string() + ".corrupt");
            const bool unread = t.engine.Events().Recorded().size() == 1 &&
                                t.engine.Events().Recorded()[0]["event"] == "save_unreadable";
            std::_Exit(kept && unread && !m.HasSave() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    ::chmod(File().c_str(), 0644);
    EXPECT_EQ(FileJson()["CurrentLevel"], 12);
    EXPECT_EQ(FileJson()["Money"], 300);
}

TEST_F(SaveFixture, WritesLeaveNoTemporaryFilesBehind) {
    SaveLoadManager& m = Make();
    for (int i = 0; i < 5; ++i) {
        JsonGeneralData d = m.GeneralData();
        d.Money = i;
        m.SaveGeneralData(d);
    }
    int files = 0;
    for (auto& e : std::filesystem::directory_iterator(t.dataFolder)) {
        (void)e;
        ++files;
    }
    // Counts every entry in the folder, so a leftover temporary file or a .corrupt copy would
    // raise it above the save itself.
    EXPECT_EQ(files, 1);
    EXPECT_EQ(FileJson()["Money"], 4);
}

} // namespace

// Wrapping the saving itself cannot tear the file: a failed write leaves the old content.
TEST(AtomicFile, AFailedWriteLeavesTheOldFile) {
    auto dir = test::MakeTempFolder("atomic");
    auto file = dir / "f.json";
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    std::string error;
    // The parent folders do not exist, so the write must report failure through its return value.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-dir-file" / "x" / "..", "new", &error));
    EXPECT_EQ(ReadWholeFile(file).value(), "old");
    std::filesystem::remove_all(dir);
}

} // namespace tl
