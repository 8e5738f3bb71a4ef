// The short form of amounts, and the wallet: saved balance at once, the counter later.

#include "core/RegisterCoreTypes.h"
#include "core/SaveLoadManager.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/AtomicFile.h"
#include "platform/ui/RegisterUiTypes.h"
#include "screens/RegisterScreensTypes.h"
#include "screens/StringTool.h"
#include "screens/WalletController.h"
#include "support/TestEngine.h"
#include "ui/RegisterGameUiTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <limits>

namespace tl {
namespace {

// Up to three digits are kept and the rest dropped, so 9999 gives 9.99K and 999999 stays 999K
// instead of turning into 1M. Zeros at the end of the decimals go too: 1500 gives 1.5K and 1001
// gives 1K. Negative amounts are written out in full.
TEST(StringTool, ShortFormCutsNeverRoundsAndKeepsItsStatedArithmetic) {
    struct Case {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {-20000, "-20000"},
        {1000, "1K"},
        {1001, "1K"},
        {1234, "1.23K"},
        {1500, "1.5K"},
        {9999, "9.99K"},
        {10000, "10K"},
        {12345, "12.3K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1M"},
        {1234567, "1.23M"},
        {12345678, "12.3M"},
        {123456789, "123M"},
        {1000000000, "1B"},
        {2147483647, "2.14B"},
        // an amount whose decimal share sits on a step comes out one step lower
        {2300, "2.29K"},
        {1150, "1.14K"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StringTool::GetShortenStringValue(c.value), c.text) << c.value;
}

// The fraction is cut, so 1234.9 gives 1234. The NaN case needs its own check because NaN compares
// false with every bound, and C++ leaves the conversion of NaN or 3e9 to a 32-bit int undefined.
TEST(StringTool, ClampMoneyNeverWrapsOrGoesNegative) {
    EXPECT_EQ(ClampMoney(-1.0), 0);
    EXPECT_EQ(ClampMoney(1234.9), 1234);
    EXPECT_EQ(ClampMoney(3e9), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(ClampMoney(std::numeric_limits<double>::quiet_NaN()), 0);
}

// A level scene's wallet beside a saved-progress manager (or without one).
struct WalletWorld {
    // An empty savedFile means a new player: no file is written before the scene loads.
    explicit WalletWorld(const std::string& savedFile, bool withSaves = true, int startMoney = 50) {
        RegisterUiTypes();
        RegisterCoreTypes();
        RegisterGameUiTypes();
        RegisterScreensTypes();
        // The save has to be on disk before the scene is built and its first frame runs, since
        // tests expect the loaded balance as soon as the constructor returns.
        if (!savedFile.empty()) WriteFileAtomically(t.dataFolder / "Saved General Data.json", savedFile);
        // The fragment ends in its own comma, so the object list stays valid JSON with or without
        // it.
        const std::string saves = withSaves ? R"({"name": "Saves", "components": [{"type": "SaveLoadManager",
            "_generalData": {"_fileNameIdentifier": "General"}}]},)"
                                            : "";
        auto error = SceneLoader(t.scene(), t.engine.Assets())
                         .LoadSceneJson(Json::parse(R"({"objects": [)" + saves + R"(
            {"name": "Wallet", "components": [{"type": "WalletController", "_value": {"ref": "Wallet/Counter"},
               "_startMoney": )" + std::to_string(startMoney) +
                                                    R"(, "_changingValueDuration": 0.5,
               "_appearer": {"ref": "Wallet/Counter"}}],
             "children": [{"name": "Counter", "components": [{"type": "Text"}, {"type": "ScaleController"}]}]}
        ]})"),
                                        "wallet.json");
        // The message is streamed only when the check fails, so error is not dereferenced when it
        // is empty. A fatal ASSERT cannot be used in a constructor.
        EXPECT_FALSE(error) << error->Message();
        t.Frames(1);
        wallet = t.scene().FindObject("Wallet")->Get<WalletController>();
        counter = t.scene().FindObject("Wallet/Counter")->Get<Text>();
    }
    // Reads the file itself, not the manager's memory, so a match proves the write has already
    // happened. A missing file gives default values.
    JsonGeneralData Saved() const {
        auto text = ReadWholeFile(t.dataFolder / "Saved General Data.json");
        return text ? JsonGeneralData::FromJson(nlohmann::ordered_json::parse(*text))
                          .value_or(JsonGeneralData{})
                    : JsonGeneralData{};
    }
    test::TestEngine t;
    WalletController* wallet = nullptr;
    Text* counter = nullptr;
};

TEST(Wallet, ANewPlayerStartsWithTheStartMoneyAndItIsSavedAtOnce) {
    WalletWorld w("");
    EXPECT_EQ(w.wallet->Money(), 50);
    EXPECT_EQ(w.counter->GetText(), "50");
    EXPECT_TRUE(w.Saved().MoneyInitialized);
    EXPECT_EQ(w.Saved().Money, 50);
}

TEST(Wallet, ASavedBalanceIsLoadedAndANegativeOneReadsAsZero) {
    {
        // The block destroys the first world, engine included, before the second one is built.
        WalletWorld kept(R"({"MoneyInitialized": true, "Money": 1234})");
        EXPECT_EQ(kept.wallet->Money(), 1234);
        EXPECT_EQ(kept.counter->GetText(), "1.23K");
    }
    WalletWorld negative(R"({"MoneyInitialized": true, "Money": -40})");
    EXPECT_EQ(negative.wallet->Money(), 0);
}

TEST(Wallet, WithoutSavedProgressItWorksInMemoryFromTheStartMoney) {
    WalletWorld w("", false, 80);
    w.wallet->AddMoney(20);
    EXPECT_EQ(w.wallet->Money(), 100);
    EXPECT_FALSE(std::filesystem::exists(w.t.dataFolder / "Saved General Data.json"));
}

TEST(Wallet, APaymentIsSavedAtOnceAndTheCounterCountsOnlyWhenAskedInRealTime) {
    WalletWorld w(R"({"MoneyInitialized": true, "Money": 100})");
    w.wallet->AddMoney(-30);
    EXPECT_EQ(w.Saved().Money, 70);
    // 30 frames last as long as a whole 0.5 s count, so the text would have left 100 if the
    // payment alone started it.
    w.t.Frames(30);
    EXPECT_EQ(w.counter->GetText(), "100");
    w.t.engine.Time().SetTimeScale(0.0f); // the count runs on real time
    w.wallet->StartAccrual();
    w.t.Frames(16); // about a quarter of a second: half way
    EXPECT_NEAR(w.wallet->ShownMoney(), 85.0f, 3.0f);
    w.t.Frames(20);
    EXPECT_EQ(w.counter->GetText(), "70");
    EXPECT_FLOAT_EQ(w.wallet->ShownMoney(), 70.0f);
}

TEST(Wallet, ASecondPaymentDuringACountStartsFromTheValueOnScreen) {
    WalletWorld w(R"({"MoneyInitialized": true, "Money": 1000})");
    w.wallet->AddMoney(-400);
    w.wallet->StartAccrual();
    w.t.Frames(16);
    const float shown = w.wallet->ShownMoney();
    // Fatal checks, because the comparison below means something only if the first count, from
    // 1000 to 600, is still under way.
    ASSERT_LT(shown, 950.0f);
    ASSERT_GT(shown, 650.0f);
    w.wallet->AddMoney(-100);
    // The payment comes off the balance, not the number on screen: 1000 - 400 - 100.
    EXPECT_EQ(w.Saved().Money, 500);
    w.wallet->StartAccrual();
    w.t.Frames(1);
    EXPECT_LE(w.wallet->ShownMoney(), shown); // not back at the old balance of 1000 or 600
    w.t.Frames(40);
    EXPECT_EQ(w.counter->GetText(), "500");
}

TEST(Wallet, TheBalanceIsClampedToZeroAndTheThirtyTwoBitRange) {
    WalletWorld w(R"({"MoneyInitialized": true, "Money": 2147483000})");
    // 2147483000 + 5000 is 4353 above the largest 32-bit value, so the balance stops at
    // 2147483647.
    w.wallet->AddMoney(5000.0f);
    EXPECT_EQ(w.wallet->Money(), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(w.Saved().Money, std::numeric_limits<int32_t>::max());
    w.wallet->AddMoney(-3e9f);
    EXPECT_EQ(w.wallet->Money(), 0);
    EXPECT_EQ(w.Saved().Money, 0);
    // The balance is already 0, so the NaN payment must leave it at 0 and usable: the next 10
    // gives exactly 10.
    w.wallet->AddMoney(std::numeric_limits<float>::quiet_NaN());
    w.wallet->AddMoney(10);
    EXPECT_EQ(w.wallet->Money(), 10);
}

TEST(Wallet, EveryChangeIsRecordedWithTheBalanceAndTheChange) {
    WalletWorld w(R"({"MoneyInitialized": true, "Money": 10})");
    w.wallet->AddMoney(-25);
    const auto& events = w.t.engine.Events().Recorded();
    // This finds the first money event, so the test also relies on loading a saved balance
    // recording none.
    const auto it =
        std::find_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "money"; });
    ASSERT_NE(it, events.end());
    EXPECT_EQ((*it)["balance"], 0);
    // The change is what was really taken: 10 - 25 stops at 0, so -10 is recorded, not -25.
    EXPECT_EQ((*it)["change"], -10);
}

} // namespace
} // namespace tl
