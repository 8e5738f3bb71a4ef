/*
 * Checks text layout and measurement through the glyph rectangles the font produces, without
 * drawing anything. One Font is loaded for the whole suite and every test works on it through a
 * reference, so glyphs baked by one test are still in the atlas for the next. Most tests build a
 * text item with Item, lay it out with Lay and compare the Bounds of the quads with the item's
 * rectangle.
 */
#include "platform/render/Font.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tl;

namespace {

class FontTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        shared = new Font();
        loadError.clear();
        // The prefix keeps loadError non-empty on failure even if the loader wrote no message, and
        // SetUp relies on that to detect it.
        if (!shared->LoadDefault(false, &loadError)) loadError = "no font: " + loadError;
    }
    static void TearDownTestSuite() {
        delete shared;
        shared = nullptr;
    }
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a font that
    // did not load.
    void SetUp() override { ASSERT_TRUE(loadError.empty()) << loadError; }

    std::vector<GlyphQuad> Lay(const UiTextItem& item) {
        std::vector<GlyphQuad> out;
        font.Layout(item, out);
        return out;
    }

    // Smallest rectangle around all quads. An empty list leaves the starting extremes in place and
    // gives a negative width and height.
    static PixelRect Bounds(const std::vector<GlyphQuad>& quads) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const GlyphQuad& q : quads) {
            x0 = std::min(x0, q.rect.x);
            y0 = std::min(y0, q.rect.y);
            x1 = std::max(x1, q.rect.Right());
            y1 = std::max(y1, q.rect.Bottom());
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }

    static UiTextItem Item(std::string text, TextAlign align) {
        UiTextItem t;
        t.text = std::move(text);
        t.pixelSize = 40;
        t.align = align;
        t.rect = {100, 200, 400, 300};
        return t;
    }

    static inline Font* shared = nullptr;
    static inline std::string loadError;
    // Bound when GoogleTest constructs the fixture for each test, which happens after
    // SetUpTestSuite, so shared already points to a Font.
    Font& font = *shared;
};

} // namespace

TEST_F(FontTest, AlignsInsideTheRectangle) {
    struct Case {
        TextAlign align;
        float column; // 0 left, 0.5 centre, 1 right
        float row;
    };
    const Case cases[] = {
        {TextAlign::TopLeft, 0, 0},
        {TextAlign::TopCenter, 0.5f, 0},
        {TextAlign::TopRight, 1, 0},
        {TextAlign::MiddleLeft, 0, 0.5f},
        {TextAlign::MiddleCenter, 0.5f, 0.5f},
        {TextAlign::BottomRight, 1, 1},
    };
    // The glyph quads carry the distance-field padding, so compare with that much slack.
    const float pad = Font::SDF_PADDING * 40.0f / Font::BAKE_SIZE + 2.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.align));
        const UiTextItem item = Item("Trap", c.align);
        const PixelRect b = Bounds(Lay(item));
        const float cx = b.x + 0.5f * b.width;
        const float cy = b.y + 0.5f * b.height;
        const float room = item.rect.width - b.width;
        // With text 80 wide, room is 320 and the expected centre is 140 at the left, 300 in the
        // middle and 460 at the right.
        EXPECT_NEAR(cx, item.rect.x + 0.5f * b.width + room * c.column, pad);
        const float vroom = item.rect.height - b.height;
        // Rows get 10 px more slack because the drawn letters need not sit centred within their
        // line's height.
        EXPECT_NEAR(cy, item.rect.y + 0.5f * b.height + vroom * c.row, pad + 0.25f * 40.0f);
    }
}

TEST_F(FontTest, BreaksLinesAtNewlinesAndWhenWrapping) {
    UiTextItem item = Item("one two three four five six seven eight", TextAlign::TopLeft);
    item.rect.width = 200;
    const PixelRect unwrapped = Bounds(Lay(item));
    EXPECT_GT(unwrapped.width, 200.0f) << "without wrap the line runs past the rectangle";

    item.wrap = true;
    const auto quads = Lay(item);
    const PixelRect wrapped = Bounds(quads);
    // The padding is baked at BAKE_SIZE, so it is scaled to the 40 px text; it sticks out on both
    // sides, hence 2 * pad in the width checks.
    const float pad = Font::SDF_PADDING * 40.0f / Font::BAKE_SIZE;
    EXPECT_LE(wrapped.width, 200.0f + 2 * pad);
    EXPECT_GT(wrapped.height, 2.5f * font.LineHeight(40)) << "at least three lines";
    // Both texts hold the same 32 letters, so equal counts also show that wrapping neither loses
    // nor repeats a glyph.
    EXPECT_EQ(quads.size(), Lay(Item("onetwothreefourfivesixseveneight", TextAlign::TopLeft)).size())
        << "spaces draw nothing";

    UiTextItem lines = Item("A\nB\n\nC", TextAlign::TopLeft);
    const auto three = Lay(lines);
    ASSERT_EQ(three.size(), 3u);
    // Quad 2 is C, on the fourth line, three line heights below A. The slack covers the different
    // tops of the two letters.
    EXPECT_NEAR(three[2].rect.y - three[0].rect.y, 3 * font.LineHeight(40), 1.5f) << "the empty line counts";

    // A single word wider than the rectangle breaks inside the word rather than overflowing forever.
    UiTextItem word = Item("Supercalifragilistic", TextAlign::TopLeft);
    word.rect.width = 100;
    word.wrap = true;
    EXPECT_LE(Bounds(Lay(word)).width, 100.0f + 2 * pad);
}

TEST_F(FontTest, MeasuresAndScalesWithSize) {
    const float w20 = font.MeasureWidth("Hammer", 20);
    const float w40 = font.MeasureWidth("Hammer", 40);
    EXPECT_GT(w20, 0.0f);
    EXPECT_NEAR(w40, 2.0f * w20, 0.01f * w40);
    EXPECT_NEAR(font.MeasureWidth("ab\nabcd", 40), font.MeasureWidth("abcd", 40), 1e-3f) << "the widest line";
    EXPECT_NEAR(font.MeasureWidth("ab   ", 40), font.MeasureWidth("ab", 40), 1e-3f) << "trailing spaces";
    EXPECT_GT(font.LineHeight(40), 40.0f);
}

TEST_F(FontTest, BadAndUnusualTextStillDraws) {
    // Read before the loop, because baking the euro sign there must raise it. A test that drew
    // that sign earlier in the suite would leave nothing to bake and fail the check.
    const uint32_t version = font.AtlasVersion();
    // Cut UTF-8, a stray continuation byte, accented Latin-1 and a glyph baked on first use.
    for (const char* text : {"ok\xE2\x82", "\x80stray", "Caf\xC3\xA9", "\xE2\x82\xAC 5"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Lay(Item(text, TextAlign::MiddleCenter)).empty());
    }
    EXPECT_GT(font.AtlasVersion(), version) << "the euro sign is outside the pre-baked range";
    EXPECT_TRUE(Lay(Item("", TextAlign::MiddleCenter)).empty());
    UiTextItem zero = Item("x", TextAlign::MiddleCenter);
    zero.pixelSize = 0;
    EXPECT_TRUE(Lay(zero).empty());

    Font unloaded;
    std::string error;
    EXPECT_FALSE(unloaded.LoadFile("/nonexistent.ttf", &error));
    EXPECT_NE(error.find("/nonexistent.ttf"), std::string::npos);
    std::vector<GlyphQuad> out;
    // Layout on a font whose load failed must report zero quads rather than touch missing glyph
    // data.
    EXPECT_EQ(unloaded.Layout(Item("x", TextAlign::MiddleCenter), out), 0u);
}
