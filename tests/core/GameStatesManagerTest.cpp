// The stage machine: the selection loop, notification order and the analytics reports.

#include "core/GameStatesManager.h"
#include "core/RegisterCoreTypes.h"
#include "core/SaveLoadManager.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tl {
namespace {

// Drives a level's stage machine through its calls and checks the stage, the selection counter and
// the order in which handlers and reports run. Make builds a manager, optionally hooks its reports
// to the engine's event record, and steps one frame so that start-up is over when a test gets it.
// Events flattens that record into strings, which lets tests compare positions. The record belongs
// to the engine, so managers made in one test write to the same one.
struct StagesFixture : ::testing::Test {
    StagesFixture() { RegisterCoreTypes(); }
    // With `withReports` the level reports are written to the events record, as the analytics
    // hook does.
    GameStatesManager& Make(bool withReports = true) {
        SceneObject& o = t.scene().CreateObject("Level");
        GameStatesManager& g = o.Add<GameStatesManager>();
        if (withReports) {
            EventLog& events = t.engine.Events();
            g.LevelStarted.Add(nullptr, [&events] { events.Emit("level_start"); });
            g.LevelWon.Add(nullptr, [&events] { events.Emit("level_end", {{"result", "win"}}); });
            g.LevelLost.Add(nullptr, [&events] { events.Emit("level_end", {{"result", "lose"}}); });
        }
        t.Frames(1);
        return g;
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& e : t.engine.Events().Recorded()) {
            // Stage and result are appended when present, so a level_end event with result win
            // reads "level_end:win".
            std::string s = e["event"].get<std::string>();
            if (e.contains("stage")) s += ":" + e["stage"].get<std::string>();
            if (e.contains("result")) s += ":" + e["result"].get<std::string>();
            out.push_back(s);
        }
        return out;
    }
    test::TestEngine t;
};

TEST_F(StagesFixture, WithoutSavedProgressTheLevelStartsInPostSelectionSilently) {
    int raised = 0;
    SceneObject& o = t.scene().CreateObject("Level");
    GameStatesManager& g = o.Add<GameStatesManager>();
    // The subscription is made before the first frame, so a notification raised during start-up
    // would be counted. Zero therefore shows that the stage was entered silently, even though the
    // selection already counts as the first.
    g.TrapPostSelectionStart.Add(nullptr, [&] { ++raised; });
    t.Frames(1);
    EXPECT_EQ(g.Stage(), LevelStages::TrapPostSelection);
    EXPECT_EQ(g.SelectionCounter(), 1);
    EXPECT_EQ(raised, 0);
}

TEST_F(StagesFixture, GuidedLevelWaitsInStartForTheTutorial) {
    // The save manager has to exist before Make steps its frame, because its presence is what
    // keeps the level in Start instead of going straight to post selection.
    SceneObject& keep = t.scene().CreateObject("Saves");
    keep.Add<SaveLoadManager>(); // a fresh data folder: tutorial not passed
    GameStatesManager& g = Make();
    EXPECT_EQ(g.Stage(), LevelStages::Start);
    int raised = 0;
    g.TrapPostSelectionStart.Add(nullptr, [&] { ++raised; });
    // The explicit call reaches the same stage and counter as the silent start, but raises the
    // notification once.
    g.CallTrapPostSelectionStart();
    EXPECT_EQ(g.Stage(), LevelStages::TrapPostSelection);
    EXPECT_EQ(g.SelectionCounter(), 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(StagesFixture, SelectionLoopCountsChoicesBeforeEachWave) {
    GameStatesManager& g = Make();
    struct Step {
        void (GameStatesManager::*call)();
        LevelStages stage;
        int counter;
        bool finalSelection;
    };
    // Each row builds on the one before, so the order is fixed. The counter starts at 1 from the
    // level's start; either kind of selection adds one, and 2 marks the final selection. Starting
    // a wave resets it to 0, and clearing the wave changes neither stage nor counter. The second
    // round therefore counts 1, then 2, before the next wave.
    const Step steps[] = {
        {&GameStatesManager::CallTrapTypeSelectionStart, LevelStages::TrapTypeSelection, 2,
         true},                                                                         // post tapped
        {&GameStatesManager::CallEnemiesWaveStart, LevelStages::EnemiesWave, 0, false}, // trap picked
        {&GameStatesManager::CallEnemiesWaveCleared, LevelStages::EnemiesWave, 0, false},
        {&GameStatesManager::CallTrapTypeSelectionStart, LevelStages::TrapTypeSelection, 1, false},
        {&GameStatesManager::CallTrapPostSelectionStart, LevelStages::TrapPostSelection, 2,
         true},                                                                         // trap card
        {&GameStatesManager::CallEnemiesWaveStart, LevelStages::EnemiesWave, 0, false}, // post tapped
    };
    for (const Step& s : steps) {
        (g.*s.call)();
        EXPECT_EQ(g.Stage(), s.stage);
        EXPECT_EQ(g.SelectionCounter(), s.counter);
        EXPECT_EQ(g.FinalSelection(), s.finalSelection);
    }
}

TEST_F(StagesFixture, LevelStartReportGoesOutOnceAfterTheFirstWaveHandlers) {
    GameStatesManager& g = Make();
    // This handler is added after Make has finished its start-up, yet it must still run before the
    // report. The second wave call below repeats the handler but must not repeat the report.
    g.EnemiesWaveStart.Add(nullptr, [&] { t.engine.Events().Emit("handler"); });
    g.CallEnemiesWaveStart();
    g.CallEnemiesWaveStart();
    const auto e = Events();
    EXPECT_EQ(std::count(e.begin(), e.end(), "level_start"), 1);
    auto handler = std::find(e.begin(), e.end(), "handler");
    auto report = std::find(e.begin(), e.end(), "level_start");
    EXPECT_LT(handler, report);
}

TEST_F(StagesFixture, VictoryReportsBeforeHandlersDefeatAfter) {
    GameStatesManager& g = Make();
    LevelStages seen = LevelStages::Start;
    // The stage is captured inside the handler, because checking it after the call would not show
    // that Endgame was set before handlers ran.
    g.Victory.Add(nullptr, [&] {
        seen = g.Stage();
        t.engine.Events().Emit("victory handler");
    });
    g.CallVictory();
    EXPECT_EQ(seen, LevelStages::Endgame);
    auto e = Events();
    EXPECT_LT(std::find(e.begin(), e.end(), "level_end:win"),
              std::find(e.begin(), e.end(), "victory handler"));

    // The second manager writes to the same record, which still holds the victory entries, so the
    // defeat check searches for strings of its own.
    GameStatesManager& h = Make();
    h.Defeat.Add(nullptr, [&] {
        seen = h.Stage();
        t.engine.Events().Emit("defeat handler");
    });
    // Without this reset, the Endgame left over from the victory would satisfy the next check even
    // if the defeat handler never ran.
    seen = LevelStages::Start;
    h.CallDefeat();
    EXPECT_EQ(seen, LevelStages::Endgame);
    e = Events();
    EXPECT_GT(std::find(e.begin(), e.end(), "level_end:lose"),
              std::find(e.begin(), e.end(), "defeat handler"));
}

TEST_F(StagesFixture, HandlersRunInSubscriptionOrderAndMayUnsubscribeWhileRaised) {
    GameStatesManager& g = Make(false);
    std::vector<int> order;
    // The address of order serves as the subscription key, so RemoveAll drops this handler alone
    // and leaves the one added with nullptr. The first raise gives 1 and 2, since removal midway
    // must not skip the later handler; the second raise gives only 2.
    g.EnemiesWaveCleared.Add(&order, [&] {
        order.push_back(1);
        g.EnemiesWaveCleared.RemoveAll(&order);
    });
    g.EnemiesWaveCleared.Add(nullptr, [&] { order.push_back(2); });
    g.CallEnemiesWaveCleared();
    g.CallEnemiesWaveCleared();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 2}));
}

} // namespace
} // namespace tl
