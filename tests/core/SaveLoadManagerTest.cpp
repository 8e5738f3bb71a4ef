// Saved progress: first run, copies sharing the array, a second manager, reset, damaged files.

#include "core/RegisterCoreTypes.h"
#include "core/SaveLoadManager.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

namespace tl {
namespace {

struct SaveWorld {
    SaveLoadManager& Make() {
        SceneObject& o = t.scene().CreateObject("Saves");
        return o.Add<SaveLoadManager>(); // identifier "" gives "Saved  Data.json"
    }
    std::filesystem::path File() const { return t.dataFolder / "Saved  Data.json"; }
    nlohmann::ordered_json FileJson() const { return nlohmann::ordered_json::parse(*ReadWholeFile(File())); }
    test::TestEngine t;
};
struct SaveFixture : ::testing::Test, SaveWorld {};

TEST_F(SaveFixture, NoFileGivesDefaultsAndTheFirstWriteCreatesIt) {
    SaveLoadManager& m = Make();
    EXPECT_FALSE(m.HasSave());
    JsonGeneralData d = m.GeneralData();
    EXPECT_EQ(d.CurrentLevel, 0);
    EXPECT_EQ(d.TrapsUpgradesLevels, nullptr);
    d.CurrentLevel = 1;
    m.SaveGeneralData(d);
    EXPECT_TRUE(m.HasSave());
    const auto j = FileJson();
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"MoneyInitialized", "TutorialPassed", "CurrentLevel", "ShopIndex",
                                              "Money", "TrapsUpgradesLevels"}));
    EXPECT_EQ(j["CurrentLevel"], 1);
}

TEST_F(SaveFixture, CopiesAreValuesButShareTheArray) {
    SaveLoadManager& m = Make();
    JsonGeneralData d = m.GeneralData();
    d.TrapsUpgradesLevels = std::make_shared<std::vector<int32_t>>(3, 0);
    m.SaveGeneralData(d);
    JsonGeneralData copy = m.GeneralData();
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
    ASSERT_TRUE(WriteFileAtomically(File(), R"({"Money": 99})"));
    SaveLoadManager& second = Make();
    EXPECT_EQ(SaveLoadManager::Instance(), &first);
    EXPECT_EQ(second.GeneralData().Money, 0);
}

TEST_F(SaveFixture, ResetLeavesFlagsOffZerosAndAnEmptyArray) {
    SaveLoadManager& m = Make();
    JsonGeneralData d;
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
    ASSERT_TRUE(WriteFileAtomically(File(), R"({"Money": 7, "Extra": "x", "TrapsUpgradesLevels": null})"));
    SaveLoadManager& m = Make();
    EXPECT_TRUE(m.HasSave());
    EXPECT_EQ(m.GeneralData().Money, 7);
    EXPECT_EQ(m.GeneralData().CurrentLevel, 0);
}

TEST_F(SaveFixture, UnreadableFilesAreKeptAsideAndTheGameStartsFromDefaults) {
    const char* damaged[] = {R"({"MoneyInitialized": tr)", R"([1, 2])", R"({"Money": "lots"})", ""};
    for (const char* text : damaged) {
        SaveWorld fresh;
        ASSERT_TRUE(WriteFileAtomically(fresh.File(), text));
        SaveLoadManager& m = fresh.Make();
        EXPECT_FALSE(m.HasSave()) << text;
        EXPECT_EQ(m.GeneralData().Money, 0) << text;
        auto corrupt = fresh.File();
        corrupt += ".corrupt";
        EXPECT_EQ(ReadWholeFile(corrupt).value_or("<missing>"), text);
        EXPECT_FALSE(std::filesystem::exists(fresh.File()));
    }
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
    EXPECT_FALSE(WriteFileAtomically(dir / "missing-dir-file" / "x" / "..", "new", &error));
    EXPECT_EQ(ReadWholeFile(file).value(), "old");
    std::filesystem::remove_all(dir);
}

} // namespace tl
