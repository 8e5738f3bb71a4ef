// The remaining widgets in real frames: the two-look icon, the outlined label, the safe-area
// fitter, the frame-rate readout and the physics contact relay.

#include "WidgetWorld.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/ui/Graphic.h"
#include "ui/FPS_Counter.h"
#include "ui/Icon.h"
#include "ui/OutlinedText.h"
#include "ui/SafeArea.h"
#include "ui/TargetFrameRate.h"

namespace tl {
namespace {

using Log_ = std::vector<std::string>;

// The authored start state matters. Full begins inactive with a linear, 0.5 second ScaleController
// on it, while Empty is shown. The Icon refers to Full twice, once as the look to show and once as
// the thing to animate. The single frame at the end lets the scene run before a test switches
// looks.
struct IconFixture : ::testing::Test, test::WidgetWorld {
    IconFixture() {
        Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Star", "components": [{"type": "UiRect"},
                     {"type": "Icon", "_fullIcon": {"ref": "Canvas/Star/Full"}, "_emptyIcon": {"ref": "Canvas/Star/Empty"},
                      "_fullStarAppearer": {"ref": "Canvas/Star/Full"}}], "children": [
                    {"name": "Empty", "components": [{"type": "UiRect"}, {"type": "Image"}]},
                    {"name": "Full", "active": false, "components": [{"type": "UiRect"}, {"type": "Image"},
                       {"type": "ScaleController", "TimescaleType": "Unscaled", "_appearingCurve": "linear",
                        "_appearingDuration": 0.5},
                       {"type": "UIElement", "_appearers": [{"ref": "Canvas/Star/Full"}]}]}]}]})");
        t.Frames(1);
    }
    SceneObject& Full() { return Obj("Canvas/Star/Full"); }
    SceneObject& Empty() { return Obj("Canvas/Star/Empty"); }
};

// No frame is run after the call, so the swap has to be complete when EnableFullSprite returns.
// Full must already be at scale one, although it carries a growing animation.
TEST_F(IconFixture, InstantSwapsTheLooks) {
    Get<Icon>("Canvas/Star").EnableFullSprite(true);
    EXPECT_TRUE(Full().ActiveSelf());
    EXPECT_FALSE(Empty().ActiveSelf());
    EXPECT_EQ(Full().GetTransform().LocalScale(), glm::vec3(1.0f)); // no animation
}

TEST_F(IconFixture, AnimatedTheFullLookGrowsOverTheEmptyOne) {
    // A time scale of zero stops scaled time, so the growth below can only advance because the
    // ScaleController is authored as Unscaled.
    t.engine.Time().SetTimeScale(0.0f); // stars fill in on frozen screens too, when so authored
    Get<Icon>("Canvas/Star").EnableFullSprite(false);
    EXPECT_TRUE(Full().ActiveSelf());
    // The scale is zero before any frame has run, so the full look does not flash at full size
    // before it grows.
    EXPECT_EQ(Full().GetTransform().LocalScale(), glm::vec3(0.0f));
    // These 10 frames have to end inside the 0.5 second curve, and the 30 further ones have to
    // carry it past the end. A different default frame step or duration means choosing both counts
    // again.
    t.Frames(10);
    const float mid = Full().GetTransform().LocalScale().x;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 1.0f);
    t.Frames(30);
    EXPECT_EQ(Full().GetTransform().LocalScale(), glm::vec3(1.0f));
    // Unlike the instant switch, the animated one leaves Empty active underneath, even once the
    // growth is over.
    EXPECT_TRUE(Empty().ActiveSelf());
}

struct OutlinedTextFixture : ::testing::Test, test::WidgetWorld {};

// The front label has no colour of its own in the scene, so its yellow can only come from
// _textColor. The outline is authored black and must stay so, while the text and the size of 90
// reach both.
TEST_F(OutlinedTextFixture, BothLabelsShowTheValueOnlyTheFrontTakesTheColour) {
    Load(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Wave", "components": [{"type": "UiRect"},
                 {"type": "OutlinedText", "_value": "WAVE 1", "_fontSize": 90, "_textColor": [1, 0.8, 0, 1],
                  "_outline": {"ref": "Canvas/Wave/Outline"}, "_text": {"ref": "Canvas/Wave/Front"}}], "children": [
                {"name": "Outline", "components": [{"type": "UiRect"}, {"type": "Text", "_color": [0, 0, 0, 1]}]},
                {"name": "Front", "components": [{"type": "UiRect"}, {"type": "Text"}]}]}]})");
    t.Frames(1);
    const Text& outline = Get<Text>("Canvas/Wave/Outline");
    const Text& front = Get<Text>("Canvas/Wave/Front");
    for (const Text* label : {&outline, &front}) {
        EXPECT_EQ(label->GetText(), "WAVE 1");
        EXPECT_EQ(label->FontSize(), 90.0f);
    }
    EXPECT_EQ(front.GetColor(), Color(1, 0.8f, 0, 1));
    EXPECT_EQ(outline.GetColor(), COLOR_BLACK);

    // The call goes through the object by method name, as a bound callback would, rather than
    // through the OutlinedText type.
    ASSERT_TRUE(InvokeMethodOn(Obj("Canvas/Wave"), "SetText", std::string("WAVE 2")));
    EXPECT_EQ(outline.GetText(), "WAVE 2");
    EXPECT_EQ(front.GetText(), "WAVE 2");
    EXPECT_EQ(Get<OutlinedText>("Canvas/Wave").Value(), "WAVE 2");
}

struct SafeAreaWorld : test::WidgetWorld {
    // The device set by SetDevice is static and outlives a world, so it is put back here to keep
    // one case or test from leaking into the next.
    ~SafeAreaWorld() { SafeArea::SetDevice({1080, 1920}, {}); }
    // The anchors are authored at 0.5, a value none of the expected fits produce, so an untouched
    // rectangle can be told from a fitted one. Passing false delays the fitter's creation until
    // the test activates the object.
    void LoadFitter(bool active) {
        Load(test::Fill(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Safe", "active": $active, "components": [
                     {"type": "UiRect", "_anchorMin": [0.5, 0.5], "_anchorMax": [0.5, 0.5]}, {"type": "SafeArea"}]}]})",
                        {{"$active", test::Flag(active)}}));
    }
    UiRect& Rect() { return Get<UiRect>("Canvas/Safe"); }
};
struct SafeAreaFixture : ::testing::Test, SafeAreaWorld {};

TEST_F(SafeAreaFixture, AnchorsSpanTheSafePartOfTheScreen) {
    struct Case {
        SafeAreaInsets insets;
        glm::vec2 min, max;
    };
    // Insets are in pixels, in the order left, right, top, bottom, and anchors count from the
    // bottom left. On the 1000 by 2000 screen the second case gives a minimum of 50/1000 = 0.05
    // and 40/2000 = 0.02, and a maximum of 1 and 1 - 100/2000 = 0.95.
    const Case cases[] = {
        {{}, {0, 0}, {1, 1}},                              // a desktop window
        {{50, 0, 100, 40}, {0.05f, 0.02f}, {1.0f, 0.95f}}, // notch on top, bar at the bottom
        {{0, 250, 0, 0}, {0, 0}, {0.75f, 1}},
    };
    for (const Case& c : cases) {
        SafeAreaWorld f;
        // The device has to be set before the load, because the fitter reads it once when created.
        // It is set in each pass since the previous world's destructor has reset it.
        SafeArea::SetDevice({1000, 2000}, c.insets);
        f.LoadFitter(true);
        EXPECT_EQ(f.Rect().AnchorMin(), c.min) << c.insets.left << " " << c.insets.right;
        EXPECT_EQ(f.Rect().AnchorMax(), c.max) << c.insets.left << " " << c.insets.right;
    }
}

TEST_F(SafeAreaFixture, FitsOnceWhenCreatedAndNotAfter) {
    LoadFitter(false);
    SafeArea::SetDevice({1000, 2000}, {100, 0, 0, 0});
    t.Frames(1);
    EXPECT_EQ(Rect().AnchorMin(), glm::vec2(0.5f)); // not created yet
    Obj("Canvas/Safe").SetActive(true);
    // No frame has run since the activation, so the fit happens inside SetActive: 100/1000 = 0.1
    // from the left.
    EXPECT_EQ(Rect().AnchorMin(), glm::vec2(0.1f, 0.0f));
    SafeArea::SetDevice({2000, 1000}, {}); // turned to landscape
    // Switching off and on again must not fit anew. If it did, the new screen without insets would
    // give a minimum of 0 instead of 0.1.
    Obj("Canvas/Safe").SetActive(false);
    Obj("Canvas/Safe").SetActive(true);
    t.Frames(1);
    EXPECT_EQ(Rect().AnchorMin(), glm::vec2(0.1f, 0.0f));
}

struct FpsWorld : test::WidgetWorld {
    // The target frame rate is static too, so it is restored after each world.
    ~FpsWorld() { TargetFrameRate::Set(TargetFrameRate::PLATFORM_DEFAULT); }
    void LoadCounter(const std::string& settings, bool labelShown = true) {
        Load(test::Fill(R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Fps", "components": [{"type": "UiRect"},
                     {"type": "FPS_Counter", "_frameRateText": {"ref": "Canvas/Fps/Label"}, $settings}], "children": [
                    {"name": "Label", "active": $shown, "components": [{"type": "UiRect"}, {"type": "Text"}]}]}]})",
                        {{"$settings", settings}, {"$shown", test::Flag(labelShown)}}));
    }
    std::string Label() { return Get<Text>("Canvas/Fps/Label").GetText(); }
};
struct FpsFixture : ::testing::Test, FpsWorld {};

TEST_F(FpsFixture, ShowsTheLastFrameRateEveryRefreshPeriod) {
    LoadCounter(R"("_refreshRate": 0.5)");
    // Steps of 1/32 and 1/16 are exact in binary, so the rates come out as whole numbers. The
    // first frame already fills the label, without waiting for a refresh period.
    t.Frames(1, 1.0f / 32.0f);
    EXPECT_EQ(Label(), "32");
    // The next refresh is due half a second of real time later.
    t.Frames(7, 1.0f / 16.0f);
    EXPECT_EQ(Label(), "32");
    t.Frames(2, 1.0f / 16.0f);
    EXPECT_EQ(Label(), "16");
}

TEST_F(FpsFixture, AppliesTheFrameLimitAndSwitchesOffWithoutAShownLabel) {
    struct Case {
        const char* settings;
        bool labelShown;
        int targetFrameRate;
        bool enabled;
    };
    // The last case authors no _frameLimit, so its 60 is the component's default.
    const Case cases[] = {
        {R"("_useFrameLimit": true, "_frameLimit": 30)", true, 30, true},
        {R"("_useFrameLimit": false, "_frameLimit": 30)", true, TargetFrameRate::PLATFORM_DEFAULT, true},
        {R"("_useFrameLimit": true)", false, 60, false}, // the limit still applies
    };
    for (const Case& c : cases) {
        FpsWorld f;
        // A value no case expects shows that the counter really writes the rate, even when it only
        // sets the platform default.
        TargetFrameRate::Set(12345);
        f.LoadCounter(c.settings, c.labelShown);
        f.t.Frames(2);
        EXPECT_EQ(TargetFrameRate::Get(), c.targetFrameRate) << c.settings;
        EXPECT_EQ(f.Get<FPS_Counter>("Canvas/Fps").Enabled(), c.enabled) << c.settings;
        if (!c.enabled) {
            EXPECT_EQ(f.Label(), "") << c.settings;
        }
    }
}

// Zone and Ground carry the same relay and write to the same log, so an entry tells the kind of
// event but not the object. The ball starts inside the zone and is kinematic, so it stays there
// until a test moves it.
struct ContactRelayFixture : ::testing::Test, test::WidgetWorld {
    ContactRelayFixture() {
        const std::string relay = test::Fill(R"({"type": "InteractableCollision",
            "_triggerEnter": [$te], "_triggerExit": [$tx], "_collisionEnter": [$ce], "_collisionExit": [$cx]})",
                                             {{"$te", test::Note("trigger enter")},
                                              {"$tx", test::Note("trigger exit")},
                                              {"$ce", test::Note("contact enter")},
                                              {"$cx", test::Note("contact exit")}});
        Load(test::Fill(R"({"name": "Zone", "position": [0, 1, 20], "components": [
                              {"type": "BoxCollider", "_size": [2, 2, 2], "_isTrigger": true}, $relay]},
                           {"name": "Ground", "position": [0, -0.5, 0], "components": [
                              {"type": "BoxCollider", "_size": [10, 1, 10]}, $relay]},
                           {"name": "Ball", "position": [0, 0.5, 20], "components": [
                              {"type": "SphereCollider", "_radius": 0.5}, {"type": "PhysicsBody", "_isKinematic": true}]})",
                        {{"$relay", relay}}));
    }
};

TEST_F(ContactRelayFixture, TriggerAndContactEventsReachTheirLists) {
    t.Frames(1);
    // Take empties the log, so each check sees only the events since the one before.
    EXPECT_EQ(log->Take(), Log_{"trigger enter"});
    // The zone reaches from 19 to 21 in z, so a ball of radius 0.5 at 25 is well outside it.
    Obj("Ball").GetTransform().SetPosition({0, 0.5f, 25});
    t.Frames(1);
    EXPECT_EQ(log->Take(), Log_{"trigger exit"});

    // Dropped on the ground and thrown up again.
    Obj("Ball").GetTransform().SetPosition({0, 2, 0});
    PhysicsBody& body = Get<PhysicsBody>("Ball");
    body.SetKinematic(false);
    bool landed = false;
    // The loop stops at the first entry, so the log holds just the landing. The cap of 120 frames
    // ends a fall that never lands, and the next check then fails on an empty log.
    for (int i = 0; i < 120 && !landed; ++i) {
        t.Frames(1);
        landed = !log->log.empty();
    }
    EXPECT_EQ(log->Take(), Log_{"contact enter"});
    body.AddVelocityChange({0, 8, 0});
    t.Frames(30);
    const Log_ after = log->Take();
    // Calling front on an empty vector is undefined, so the test stops here if nothing was logged.
    // Only the first entry is compared, which leaves room for later contacts within the 30 frames.
    ASSERT_FALSE(after.empty());
    EXPECT_EQ(after.front(), "contact exit");
}

} // namespace
} // namespace tl
