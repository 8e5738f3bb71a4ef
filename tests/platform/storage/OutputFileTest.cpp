// Output files (records, screenshots) appear whole under their name or not at all: a full disk,
// a missing folder or a folder in the way fail with the file and the reason, keep what was there
// and leave no temporary file; a device is written into rather than replaced.

#include "platform/storage/OutputFile.h"
#include "support/SmallDisk.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace tl {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename() != "filler") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct OutputFiles : ::testing::Test {
    ~OutputFiles() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path folder = test::MakeTempFolder("output");
};

TEST_F(OutputFiles, AWholeOutputReplacesTheOldFileAndAnUnfinishedOneLeavesItAsItWas) {
    const fs::path file = folder / "shot.png";
    ASSERT_TRUE(WriteFileAtomically(file, "old"));
    {
        OutputFile out;
        ASSERT_TRUE(out.Open(file));
        ASSERT_TRUE(out.Write("half of the new"));
        EXPECT_EQ(test::ReadText(file), "old"); // nothing shows under the name before the end
    }                                           // dropped, as when the run stops early
    EXPECT_EQ(test::ReadText(file), "old");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"shot.png"});

    OutputFile out;
    ASSERT_TRUE(out.Open(file));
    ASSERT_TRUE(out.Write("new "));
    ASSERT_TRUE(out.Write("picture"));
    ASSERT_TRUE(out.Commit()) << out.Failure();
    EXPECT_EQ(test::ReadText(file), "new picture");
    EXPECT_EQ(Names(folder), std::vector<std::string>{"shot.png"});
}

TEST_F(OutputFiles, AFailedWriteNamesTheFileKeepsTheOldOneAndLeavesNothingBehind) {
    test::SmallDisk disk(4096);
    const std::string big(64 << 10, 'p');
    ASSERT_TRUE(WriteFileAtomically(disk.Folder() / "full.png", "old"));
    fs::create_directories(folder / "a folder");
    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {"a full device", "/dev/full", "No space left on device"},
        {"a disk that fills up", disk.Folder() / "full.png", "cannot write"},
        {"a folder that does not exist", folder / "missing" / "shot.png", "No such file or directory"},
        {"a folder in the way", folder / "a folder", "folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteOutputFile(c.file, big, &error)) << c.name;
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << c.name << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
    EXPECT_EQ(test::ReadText(disk.Folder() / "full.png"), "old");
    EXPECT_EQ(disk.Files(), std::vector<std::string>{"full.png"});
    EXPECT_EQ(Names(folder), std::vector<std::string>{"a folder"});
    EXPECT_FALSE(fs::exists(folder / "missing"));
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode)); // written into, never replaced
}

TEST_F(OutputFiles, ADeviceIsWrittenIntoAndStaysADevice) {
    OutputFile out;
    ASSERT_TRUE(out.Open("/dev/null"));
    ASSERT_TRUE(out.Write("frame"));
    ASSERT_TRUE(out.Commit()) << out.Failure();
    struct stat st {};
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

} // namespace
} // namespace tl
