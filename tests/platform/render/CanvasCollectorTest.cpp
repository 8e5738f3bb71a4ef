// The UI of a loaded canvas tree as the collector hands it to the renderer: reference units
// scaled to the frame, painter's order across canvases and siblings, group opacity multiplied
// down the tree, switched-off branches and disabled graphics left out, clipping under a mask.

#include "platform/render/CanvasCollector.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RegisterUiTypes.h"
#include "support/TestEngine.h"

#include <gtest/gtest.h>

using namespace tl;

namespace {

// Stands in for the widget that clips its content (a scroll view's viewport).
class RectMask : public Component {};

struct CanvasTree : ::testing::Test {
    CanvasTree() {
        RegisterUiTypes();
        TypeRegistry::Global().Add<RectMask>("RectMask");
        std::string error;
        EXPECT_TRUE(sprites.LoadFile(TRAPLINE_SOURCE_DIR "/assets/ui/sprites.json", &error)) << error;
        const auto loadError = SceneLoader(t.scene(), t.engine.Assets()).LoadScene("render/ui.scene.json");
        EXPECT_FALSE(loadError) << loadError->Message();
        t.scene().FindObject("Canvas/Ghost")->Get<Image>()->SetEnabled(false);
        t.Frames(1);
    }

    // Collects at a 540 x 960 frame: half the 1080 x 1920 reference.
    RenderList Collect() {
        RenderList list;
        collector.Collect(t.scene(), list, {540, 960}, sprites);
        return list;
    }

    const UiQuadItem* QuadWithSprite(const RenderList& list, const char* sprite, int nth = 0) {
        for (const UiQuadItem& q : list.UiQuads())
            if (q.sprite == sprites.Find(sprite) && nth-- == 0) return &q;
        return nullptr;
    }

    SpriteAtlas sprites;
    CanvasCollector collector;
    test::TestEngine t;
};

} // namespace

TEST_F(CanvasTree, PlacesWidgetsInFramePixelsInPaintersOrder) {
    const RenderList list = Collect();
    // Panel, Dot, Timer (Ghost's own image is disabled), Row; then the front canvas's Badge.
    ASSERT_EQ(list.UiQuads().size(), 5u);
    ASSERT_EQ(list.UiTexts().size(), 1u);
    const auto& order = list.UiOrder();
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[1].kind, RenderList::UiKind::Text) << "the label paints over its panel, under the dot";
    EXPECT_EQ(list.UiQuads()[order.back().index].sprite, sprites.Find("star"))
        << "higher sort order paints last";

    // Panel: full width less 2 x 40, 200 high, 40 below the top edge; all halved.
    const UiQuadItem* panel = QuadWithSprite(list, "panel_rounded");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->rect, (PixelRect{20, 20, 500, 100}));
    EXPECT_TRUE(panel->sliced) << "a sprite with borders draws sliced";
    EXPECT_FLOAT_EQ(panel->borderScale, 0.5f);

    // Badge: bottom-left corner of the frame.
    const UiQuadItem* badge = QuadWithSprite(list, "star");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->rect, (PixelRect{0, 910, 50, 50}));
    EXPECT_FALSE(badge->sliced);

    const UiTextItem& label = list.UiTexts()[0];
    EXPECT_EQ(label.text, "WAVE 3/10");
    EXPECT_EQ(label.rect, panel->rect);
    EXPECT_FLOAT_EQ(label.pixelSize, 30.0f);
    EXPECT_FLOAT_EQ(label.outlineWidth, 2.0f);
    EXPECT_EQ(label.align, TextAlign::MiddleLeft);

    const UiQuadItem* timer = QuadWithSprite(list, "circle");
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->fill, QuadFill::Radial);
    EXPECT_FLOAT_EQ(timer->fillAmount, 0.25f);
    EXPECT_EQ(timer->fillOrigin, 2);
    EXPECT_FALSE(timer->sliced);
}

TEST_F(CanvasTree, GroupOpacityMultipliesDownTheTree) {
    const RenderList list = Collect();
    const UiQuadItem* panel = QuadWithSprite(list, "panel_rounded");
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->color.a, 0.25f) << "its own 0.5 times its group's 0.5";
    EXPECT_FLOAT_EQ(list.UiTexts()[0].color.a, 0.4f) << "0.8 under a 0.5 group";
    EXPECT_FLOAT_EQ(list.UiTexts()[0].outlineColor.a, 0.5f);
    const UiQuadItem* dot = QuadWithSprite(list, "white");
    ASSERT_NE(dot, nullptr);
    EXPECT_FLOAT_EQ(dot->color.a, 0.25f) << "two nested groups of 0.5";

    t.scene().FindObject("Canvas/Panel")->Get<GroupOpacity>()->SetAlpha(0.0f);
    EXPECT_EQ(Collect().UiQuads().size(), 3u) << "an invisible group adds nothing (timer, row, badge remain)";
}

TEST_F(CanvasTree, MasksClipTheirContentAndSwitchedOffBranchesVanish) {
    const RenderList list = Collect();
    const UiQuadItem* row = QuadWithSprite(list, "panel_rounded", 1);
    ASSERT_NE(row, nullptr);
    // The list is 400 x 300 at (100, 100) from the bottom left; its row pokes out at the top.
    EXPECT_EQ(row->clip, (PixelRect{50, 760, 200, 150}));
    EXPECT_LT(row->rect.y, row->clip.y);
    const UiQuadItem* panel = QuadWithSprite(list, "panel_rounded");
    EXPECT_EQ(panel->clip, NO_CLIP);

    t.scene().FindObject("Canvas/Closed")->SetActive(true);
    EXPECT_EQ(Collect().UiQuads().size(), 6u);
    t.scene().FindObject("Canvas")->SetActive(false);
    EXPECT_EQ(Collect().UiQuads().size(), 1u) << "only the front canvas is left";
}
