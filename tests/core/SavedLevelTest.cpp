// A saved level number below 0 is no level: the save is kept aside as damaged, with the reason in
// the save_corrupt event, instead of the game quietly starting over at level 1.

#include "core/SaveLoadManager.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

TEST(SavedLevel, ALevelBelowZeroIsADamagedSaveKeptWithItsReason) {
    struct Case {
        const char* text;
        bool kept;          // read as the player's progress
        const char* reason; // of the save_corrupt event when it is not
    };
    const Case cases[] = {
        {R"({"CurrentLevel": -1, "Money": 40})", false, "CurrentLevel is -1, not a level number"},
        {R"({"CurrentLevel": -2147483648, "Money": 40})", false,
         "CurrentLevel is -2147483648, not a level number"},
        {R"({"CurrentLevel": 0, "Money": 40})", true, ""},
        {R"({"CurrentLevel": 2147483647, "Money": 40})", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::TestEngine t;
        const auto file = t.dataFolder / "Saved  Data.json";
        ASSERT_TRUE(WriteFileAtomically(file, c.text));
        SaveLoadManager& m = t.scene().CreateObject("Saves").Add<SaveLoadManager>();
        EXPECT_EQ(m.HasSave(), c.kept);
        EXPECT_EQ(m.GeneralData().Money, c.kept ? 40 : 0);
        EXPECT_EQ(std::filesystem::exists(file.string() + ".corrupt"), !c.kept);
        const nlohmann::ordered_json* corrupt = nullptr;
        for (const auto& e : t.engine.Events().Recorded())
            if (e["event"] == "save_corrupt") corrupt = &e;
        if (c.kept) {
            EXPECT_EQ(corrupt, nullptr);
        } else {
            ASSERT_NE(corrupt, nullptr);
            EXPECT_EQ((*corrupt)["reason"], c.reason);
            EXPECT_EQ(ReadWholeFile(file.string() + ".corrupt").value_or(""), c.text);
        }
    }
}

} // namespace
} // namespace tl
