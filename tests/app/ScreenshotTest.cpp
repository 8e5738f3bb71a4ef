// Screenshot mode run in-process on the game's own start scene (which goes on into level 1): the
// PNG is written at the asked size and shows a drawn frame. Bad data and an unwritable file fail
// with exit code 1 and leave no picture, and so does a full disk. Memory stays flat however many frames are
// drawn.

#include "app/Screenshot.h"
#include "app/CommandLine.h"
#include "platform/render/Bitmap.h"
#include "support/SmallDisk.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

// GCC names AddressSanitizer with a macro, clang with a feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TRAPLINE_CLANG_ASAN 1
#endif
#endif

namespace tl {
namespace {

namespace fs = std::filesystem;

struct Screenshot : ::testing::Test {
    Screenshot() : folder(test::MakeTempFolder("app")) {
        options.assetsDir = fs::path(TRAPLINE_SOURCE_DIR) / "assets";
        options.dataDir = folder / "data";
        options.screenshotFile = (folder / "shot.png").string();
        options.frames = 3;
        options.width = 90;
        options.height = 160;
    }
    ~Screenshot() override {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }

    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }

    fs::path folder;
    CommandLine options;
};

TEST_F(Screenshot, WritesTheLastFrameAtTheAskedSize) {
    ASSERT_EQ(RunScreenshot(options), 0);
    std::string error;
    const auto image = Bitmap::ReadPng(options.screenshotFile, &error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->Width(), 90);
    EXPECT_EQ(image->Height(), 160);
    // A frame that was drawn has more than the clear colour in it.
    std::set<uint32_t> colors;
    for (int y = 0; y < image->Height(); ++y)
        for (int x = 0; x < image->Width(); ++x) {
            uint32_t rgba = 0;
            std::memcpy(&rgba, image->Pixel(x, y), 4);
            colors.insert(rgba);
        }
    EXPECT_GT(colors.size(), 2u);
}

TEST_F(Screenshot, FailuresExitWithOneAndWriteNothing) {
    const fs::path brokenAssets = folder / "broken";
    Write(brokenAssets / "scenes" / "build.json", R"({"scenes": ["scenes/bad.json"]})");
    Write(brokenAssets / "scenes" / "bad.json",
          R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");

    struct Case {
        const char* name;
        fs::path assets;
        std::string file;
    };
    const Case cases[] = {
        {"a scene that does not load", brokenAssets, (folder / "bad.png").string()},
        {"a folder that does not exist", options.assetsDir, (folder / "missing" / "shot.png").string()},
    };
    for (const Case& c : cases) {
        CommandLine o = options;
        o.assetsDir = c.assets;
        o.screenshotFile = c.file;
        EXPECT_EQ(RunScreenshot(o), 1) << c.name;
        EXPECT_FALSE(fs::exists(c.file)) << c.name;
    }
}

TEST_F(Screenshot, APictureThatCannotBeWrittenExitsWithOneAndLeavesNoFile) {
    test::SmallDisk disk(4096); // far less than the picture
    options.width = 270;
    options.height = 480;
    struct Case {
        const char* name;
        fs::path file;
        const char* reason;
    };
    const Case cases[] = {
        {"a full device", "/dev/full", "cannot write /dev/full: No space left on device"},
        {"a disk that fills up", disk.Folder() / "shot.png", "cannot write "},
    };
    for (const Case& c : cases) {
        CommandLine o = options;
        o.screenshotFile = c.file.string();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunScreenshot(o), 1) << c.name;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        EXPECT_NE(err.find(c.file.string()), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(err.find("wrote"), std::string::npos) << c.name << ": " << err;
    }
    EXPECT_TRUE(disk.Files().empty()); // neither a torn picture nor its temporary file
}

// The process's peak resident memory in kilobytes.
long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

TEST_F(Screenshot, MemoryStaysFlatHoweverManyFramesAreDrawn) {
#if defined(__SANITIZE_ADDRESS__) || defined(TRAPLINE_CLANG_ASAN)
    GTEST_SKIP() << "AddressSanitizer holds freed memory in its quarantine: peaks say nothing under it";
#endif
    options.width = 540;
    options.height = 960;
    options.frames = 60;
    ASSERT_EQ(RunScreenshot(options), 0);
    const long shortRun = PeakKilobytes();
    options.frames = 360; // frames left queued cost about a megabyte each at this size
    ASSERT_EQ(RunScreenshot(options), 0);
    EXPECT_LT(PeakKilobytes() - shortRun, 64 * 1024) << "peak grew from " << shortRun << " kB";
}

} // namespace
} // namespace tl
