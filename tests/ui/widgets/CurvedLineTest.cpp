// The dotted line: smoothing of the hand-placed points, and the walk that spreads the authored
// dots along the smoothed line (one dot per smoothed segment at most, surplus on the first dot).

#include "ui/CurvedLine.h"
#include "WidgetWorld.h"
#include "ui/LineSmoother.h"

namespace tl {
namespace {

using Points = std::vector<glm::vec3>;

TEST(LineSmoother, KeepsEveryPointAndSamplesBetweenThemByDistance) {
    struct Case {
        const char* what;
        Points input;
        float segment;
        size_t count;
    };
    const Case cases[] = {
        {"1.0 / 0.15 truncates to 6: 5 samples between", {{0, 0, 0}, {1, 0, 0}}, 0.15f, 7},
        {"n = 1 adds nothing", {{0, 0, 0}, {0.2f, 0, 0}}, 0.15f, 2},
        {"one point", {{3, 4, 0}}, 0.15f, 1},
        {"no points", {}, 0.15f, 0},
        {"no sampling step", {{0, 0, 0}, {1, 0, 0}}, 0.0f, 2},
    };
    for (const Case& c : cases) {
        const Points line = LineSmoother::SmoothLine(c.input, c.segment);
        ASSERT_EQ(line.size(), c.count) << c.what;
        if (!c.input.empty()) {
            EXPECT_EQ(line.front(), c.input.front()) << c.what;
            EXPECT_EQ(line.back(), c.input.back()) << c.what;
        }
    }
    // Two points make a straight line, sampled evenly.
    const Points two = LineSmoother::SmoothLine({{0, 0, 0}, {1, 0, 0}}, 0.15f);
    for (size_t k = 0; k < two.size(); ++k) {
        EXPECT_NEAR(two[k].x, static_cast<float>(k) / 6.0f, 1e-5f) << k;
        EXPECT_EQ(two[k].y, 0.0f);
    }
}

TEST(LineSmoother, CurvesThroughInnerPointsWithNeighbourTangents) {
    // A peak: at the inner point the tangent is flat (its neighbours are level), at the ends it
    // points at the one neighbour.
    const Points line = LineSmoother::SmoothLine({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, 0.3f);
    ASSERT_EQ(line.size(), 9u); // sqrt(2) / 0.3 truncates to 4: 3 samples in each half
    EXPECT_EQ(line[4], glm::vec3(1, 1, 0));
    EXPECT_NEAR(line[2].x, 0.5f, 1e-5f);
    EXPECT_NEAR(line[2].y, 0.625f, 1e-5f); // Hermite at 1/2 with slopes 1 and 0
    EXPECT_NEAR(line[6].y, line[2].y, 1e-5f);
    EXPECT_NEAR(line[6].x, 1.5f, 1e-5f);
}

struct CurvedLineWorld : test::WidgetWorld {
    // Points at (0, 0) and (8, 0) sampled every 1 unit, so the smoothed line is 0, 1, ..., 8, and
    // four dots, all authored on.
    void LoadLine(float interval) {
        Load(test::Fill(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Line", "components": [{"type": "UiRect"},
                     {"type": "CurvedLine", "intervalLength": $interval, "lineSegmentSize": 1,
                      "circlesParent": {"ref": "Canvas/Line/Dots"}}], "children": [
                    {"name": "A", "components": [{"type": "UiRect", "_anchoredPosition": [0, 0]}, {"type": "CurvedLinePoint"}]},
                    {"name": "B", "components": [{"type": "UiRect", "_anchoredPosition": [8, 0]}, {"type": "CurvedLinePoint"}]},
                    {"name": "Dots", "components": [{"type": "UiRect"}], "children": [
                      {"name": "D0", "components": [{"type": "UiRect", "_anchoredPosition": [-5, -5]}, {"type": "Image"}]},
                      {"name": "D1", "components": [{"type": "UiRect", "_anchoredPosition": [-5, -5]}, {"type": "Image"}]},
                      {"name": "D2", "components": [{"type": "UiRect", "_anchoredPosition": [-5, -5]}, {"type": "Image"}]},
                      {"name": "D3", "components": [{"type": "UiRect", "_anchoredPosition": [-5, -5]}, {"type": "Image"}]}]}]}]})",
                        {{"$interval", std::to_string(interval)}}));
        t.Frames(1);
    }
    void Layout() { Get<CurvedLine>("Canvas/Line").UpdateLine(); }
    // The dots that are on, by their x; the positions of the others do not matter.
    std::vector<float> ShownDots() {
        std::vector<float> xs;
        for (const char* d :
             {"Canvas/Line/Dots/D0", "Canvas/Line/Dots/D1", "Canvas/Line/Dots/D2", "Canvas/Line/Dots/D3"}) {
            EXPECT_EQ(Obj(d).GetTransform().LocalScale(), glm::vec3(0.25f)) << d;
            if (Obj(d).ActiveSelf()) {
                EXPECT_EQ(Get<UiRect>(d).AnchoredPosition().y, 0.0f) << d;
                xs.push_back(Get<UiRect>(d).AnchoredPosition().x);
            }
        }
        return xs;
    }
};
struct CurvedLineFixture : ::testing::Test, CurvedLineWorld {};

TEST_F(CurvedLineFixture, DotsFollowTheIntervalAndTheRestAreSwitchedOff) {
    struct Case {
        float interval;
        std::vector<float> shown; // x of D0 ... D3 that are on
    };
    const Case cases[] = {
        {3.0f, {3, 6}},          // dots exactly on samples
        {2.5f, {2.5f, 5, 7.5f}}, // dots between samples
        // One dot per smoothed segment at most: 0.25, 0.5, ..., 2.0 for the eight segments, so
        // four positions too many; the surplus goes to D0, which ends at the last of them.
        {0.25f, {2.0f, 0.5f, 0.75f, 1.0f}},
    };
    for (const Case& c : cases) {
        CurvedLineWorld f;
        f.LoadLine(c.interval);
        f.Layout();
        EXPECT_EQ(f.ShownDots(), c.shown) << c.interval;
    }
}

TEST_F(CurvedLineFixture, DotsStayAsAuthoredUntilTheLayoutIsAskedFor) {
    LoadLine(3.0f);
    t.Frames(3);
    EXPECT_TRUE(Obj("Canvas/Line/Dots/D3").ActiveSelf());
    EXPECT_EQ(Get<UiRect>("Canvas/Line/Dots/D0").AnchoredPosition(), glm::vec2(-5, -5));
    EXPECT_EQ(Obj("Canvas/Line/Dots/D0").GetTransform().LocalScale(), glm::vec3(1.0f));
    // A bound notification can ask for it.
    ASSERT_TRUE(InvokeMethodOn(Obj("Canvas/Line"), "UpdateLine", {}));
    EXPECT_EQ(ShownDots(), (std::vector<float>{3, 6}));
    EXPECT_EQ(Get<CurvedLine>("Canvas/Line").LinePositions(), (Points{{0, 0, 0}, {8, 0, 0}}));
}

} // namespace
} // namespace tl
