// One action, one write: saves made while a batch is open reach the file once, as the outermost
// batch closes, holding every change of the action.

#include "core/SaveLoadManager.h"
#include "platform/storage/AtomicFile.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

struct BatchWorld {
    BatchWorld() : saves(t.scene().CreateObject("Saves").Add<SaveLoadManager>()) {}
    int Writes() {
        int n = 0;
        for (const auto& e : t.engine.Events().Recorded())
            n += e["event"] == "saved";
        return n;
    }
    nlohmann::json File() const {
        return nlohmann::json::parse(*ReadWholeFile(t.dataFolder / "Saved  Data.json"));
    }
    void Save(void (*change)(JsonGeneralData&)) {
        JsonGeneralData d = saves.GeneralData();
        change(d);
        saves.SaveGeneralData(d);
    }

    test::TestEngine t;
    SaveLoadManager& saves;
};

TEST(SaveBatch, SavesInsideABatchAreOneWriteWhenTheOutermostBatchCloses) {
    BatchWorld w;
    {
        SaveLoadManager::SaveBatch outer(&w.saves);
        w.Save([](JsonGeneralData& d) { d.Money = 50; });
        {
            SaveLoadManager::SaveBatch inner(&w.saves);
            w.Save([](JsonGeneralData& d) {
                d.TrapsUpgradesLevels = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{1, 0});
            });
        }
        // Nothing on disk yet, while the record in memory already holds both changes.
        EXPECT_EQ(w.Writes(), 0);
        EXPECT_FALSE(std::filesystem::exists(w.t.dataFolder / "Saved  Data.json"));
        EXPECT_EQ(w.saves.GeneralData().Money, 50);
    }
    EXPECT_EQ(w.Writes(), 1);
    EXPECT_EQ(w.File()["Money"], 50);
    EXPECT_EQ(w.File()["TrapsUpgradesLevels"], nlohmann::json({1, 0}));

    // A batch with no save in it writes nothing; after it, saves write at once again.
    { SaveLoadManager::SaveBatch idle(&w.saves); }
    EXPECT_EQ(w.Writes(), 1);
    w.Save([](JsonGeneralData& d) { d.ShopIndex = 2; });
    EXPECT_EQ(w.Writes(), 2);
    EXPECT_EQ(w.File()["ShopIndex"], 2);

    // A level run without saved progress has no manager: a batch on none is harmless.
    { SaveLoadManager::SaveBatch none(nullptr); }
    EXPECT_EQ(w.Writes(), 2);
}

} // namespace
} // namespace tl
