// The shop's carousel: where a release snaps to and how long it takes, which curve it follows,
// the enlarged current card, and the pointer, arrow keys and wheel moving it.

#include "ShopWorld.h"

#include "platform/input/InputState.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/ScrollView.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace tl {
namespace {

using test::Json;
using test::Kind;
using test::ShopSetup;
using test::ShopWorld;

ShopSetup TenCards() {
    ShopSetup s;
    s.kinds.assign(10, Kind{1, {100}});
    return s;
}

ScrollView* Scroll(ShopWorld& w) {
    return w.t.scene().FindObject("Canvas/Shop/Carousel")->Get<ScrollView>();
}

// Drags the carousel to `position` and lets go with the pointer `speed` pixels past the last drag
// event.
void Release(ShopWorld& w, float position, float speed) {
    PointerEvent e;
    w.selector->OnBeginDrag(e);
    Scroll(w)->SetHorizontalNormalizedPosition(position);
    e.position.x = 200.0f;
    w.selector->OnDrag(e);
    e.position.x = 200.0f - speed;
    w.selector->OnEndDrag(e);
}

// Frames until the snap has ended, in seconds: it waits out the frame of the release, then moves
// in each frame.
float SnapSeconds(ShopWorld& w) {
    int frames = 0;
    while (w.selector->IsAligning() && frames < 200) {
        w.t.Frames(1);
        ++frames;
    }
    return static_cast<float>(frames) / 60.0f;
}

float CardScale(ShopWorld& w, int i) {
    return w.Card(i)->Object().Find("Scalable")->GetTransform().LocalScale().x;
}

TEST(Carousel, AReleaseSnapsToTheNearestCardInATimeSetByTheDistance) {
    struct Case {
        float release;
        int card;
        float seconds;
    };
    // Ten cards sit 1/9 apart; a snap takes 0.5 s per card of distance, within [0.2 s, 1 s].
    const Case cases[] = {
        {0.3f, 3, 0.2f},    // 0.15 s for 1/30, raised to the minimum
        {0.05f, 0, 0.225f}, // back to the first card
        {0.75f, 7, 0.2f},   // 7/9 is 0.0278 away: 0.125 s, raised
        {0.0f, 0, 0.2f},
    };
    for (const Case& c : cases) {
        ShopWorld w(TenCards());
        const auto& positions = w.selector->ElementsNormalizedPositions();
        ASSERT_EQ(positions.size(), 10u);
        EXPECT_NEAR(positions[1], 1.0f / 9.0f, 1e-6f);
        EXPECT_FLOAT_EQ(positions[9], 1.0f);
        Release(w, c.release, 0.0f);
        EXPECT_EQ(w.selector->CurrentElementIndex(), c.card) << c.release;
        EXPECT_NEAR(SnapSeconds(w), c.seconds, 1.0f / 60.0f) << c.release;
        EXPECT_NEAR(Scroll(w)->HorizontalNormalizedPosition(), positions[static_cast<size_t>(c.card)], 1e-4f);
        w.t.Frames(20);
        EXPECT_NEAR(CardScale(w, c.card), 1.4f, 1e-4f) << c.release; // the current card is enlarged
        EXPECT_NEAR(CardScale(w, c.card == 0 ? 1 : 0), 1.0f, 1e-4f);
    }
    // A tap on the far card: 4.5 s of distance, held to the maximum.
    ShopWorld w(TenCards());
    w.Card(9)->OnCardClicked();
    EXPECT_EQ(w.selector->CurrentElementIndex(), 9);
    EXPECT_NEAR(SnapSeconds(w), 1.0f, 1.0f / 60.0f);
}

TEST(Carousel, AQuickReleaseSnapsAlongTheFastCurveAndATapAlongTheNormalOne) {
    struct Case {
        const char* what;
        float speed; // < 0: a tap on card 3 instead of a release
        bool fast;
    };
    const Case cases[] = {
        {"12 px at release", 12.0f, true}, {"5 px at release", 5.0f, false}, {"a tap", -1.0f, false}};
    for (const Case& c : cases) {
        ShopWorld w(TenCards());
        Scroll(w)->SetHorizontalNormalizedPosition(0.3f);
        if (c.speed < 0.0f)
            w.Card(3)->OnCardClicked();
        else
            Release(w, 0.3f, c.speed);
        const float start = 0.3f, final = 1.0f / 3.0f;
        w.t.Frames(4); // 4 of the 12 frames of the snap
        const float share = (Scroll(w)->HorizontalNormalizedPosition() - start) / (final - start);
        // The shop's fast curve is a straight line; its normal one eases in.
        if (c.fast)
            EXPECT_NEAR(share, 1.0f / 3.0f, 0.01f) << c.what;
        else
            EXPECT_LT(share, 0.3f) << c.what;
    }
}

TEST(Carousel, FollowsDragsArrowKeysAndTheWheelAndRemembersTheCard) {
    {
        ShopWorld w(TenCards());
        InputState& input = w.t.engine.Input();
        const glm::vec2 middle = w.Center(*w.Card(0));
        // A slow drag to the left by about two cards' spacing (450 reference units, 225 pixels).
        input.PressPointer(middle);
        w.t.Frames(1);
        for (int i = 1; i <= 20; ++i) {
            input.SetPointerPosition(middle - glm::vec2(23.0f * static_cast<float>(i), 0.0f));
            w.t.Frames(1);
            EXPECT_TRUE(i < 2 || w.selector->IsOverScroller());
        }
        input.ReleasePointer(middle - glm::vec2(460.0f, 0.0f));
        w.t.Frames(40);
        EXPECT_FALSE(w.selector->IsOverScroller());
        EXPECT_EQ(w.selector->CurrentElementIndex(), 2);
        EXPECT_EQ(w.Saved()["ShopIndex"], 2);

        struct Step {
            const char* what;
            Key key;        // Key::Count: none
            int heldFrames; // 0: down and up again before the frame runs
            int wheel;
            int index;
        };
        const Step steps[] = {{"right arrow held", Key::Right, 5, 0, 3},
                              {"right arrow again", Key::Right, 5, 0, 4},
                              {"left arrow", Key::Left, 5, 0, 3},
                              {"left arrow tapped within a frame", Key::Left, 0, 0, 2},
                              {"wheel towards the player", Key::Count, 0, -1, 3}};
        for (const Step& s : steps) {
            if (s.key != Key::Count) {
                input.SetKey(s.key, true);
                w.t.Frames(s.heldFrames);
                input.SetKey(s.key, false);
            } else {
                input.AddWheelSteps(s.wheel);
            }
            w.t.Frames(40);
            EXPECT_EQ(w.selector->CurrentElementIndex(), s.index) << s.what;
            EXPECT_NEAR(Scroll(w)->HorizontalNormalizedPosition(), static_cast<float>(s.index) / 9.0f, 1e-4f)
                << s.what;
        }
        EXPECT_EQ(w.Saved()["ShopIndex"], 3);
    }

    // The next level's shop opens on the remembered card.
    ShopSetup s = TenCards();
    s.save = Json{{"TutorialPassed", true}, {"ShopIndex", 6}};
    ShopWorld again(s);
    EXPECT_EQ(again.selector->CurrentElementIndex(), 6);
    EXPECT_NEAR(Scroll(again)->HorizontalNormalizedPosition(), 6.0f / 9.0f, 1e-4f);
}

} // namespace
} // namespace tl
