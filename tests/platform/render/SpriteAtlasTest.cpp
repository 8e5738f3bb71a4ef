/*
 * Checks how the atlas packs named drawings into one bitmap, and how vector shapes measure signed
 * distance. The atlas tests go from a name through Find to an id, from the id through Get to uv
 * and size, and from there to pixels, so a wrong uv shows up as a wrong colour or alpha. A new
 * atlas already holds the white sprite, and Find falls back to it for an unknown name. The shape
 * tests need no atlas and compare with plain geometry.
 */
#include "platform/render/SpriteAtlas.h"
#include "platform/render/VectorCanvas.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace tl;
using Json = nlohmann::json;

namespace {

// Premultiplied alpha of the atlas pixel at a fraction of the sprite.
int AlphaAt(const SpriteAtlas& atlas, const char* name, float fx, float fy) {
    const Sprite& s = atlas.Get(atlas.Find(name));
    const Bitmap& img = atlas.Pixels();
    // uv.x is a share of the atlas width, so the product is the sprite's left column. Using size -
    // 1 keeps fx = 1 on the last column: for a sprite 96 wide, fx = 0.5 adds 47.5.
    const int x = int(s.uv.x * img.Width() + fx * (s.size.x - 1));
    const int y = int(s.uv.y * img.Height() + fy * (s.size.y - 1));
    return img.Pixel(x, y)[3];
}

} // namespace

TEST(SpriteAtlas, GameSpritesLoadAndArePainted) {
    SpriteAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.LoadFile(TRAPLINE_SOURCE_DIR "/assets/ui/sprites.json", &error)) << error;
    for (const char* name :
         {"white", "panel_rounded", "panel_frame", "circle", "ring", "star", "lock", "coin", "hand",
          "arrow_left", "arrow_right", "arrow_up", "arrow_down", "check", "cross"})
        EXPECT_TRUE(atlas.Contains(name)) << name;

    EXPECT_EQ(AlphaAt(atlas, "circle", 0.5f, 0.5f), 255);
    EXPECT_EQ(AlphaAt(atlas, "circle", 0.02f, 0.02f), 0) << "corners of a circle stay clear";
    EXPECT_EQ(AlphaAt(atlas, "ring", 0.5f, 0.5f), 0) << "a ring is hollow";
    EXPECT_EQ(AlphaAt(atlas, "panel_frame", 0.5f, 0.5f), 0) << "cut shapes erase";
    EXPECT_EQ(AlphaAt(atlas, "panel_frame", 0.5f, 0.02f), 255);
    EXPECT_EQ(AlphaAt(atlas, "lock", 0.5f, 0.66f), 0) << "the keyhole is cut out";
    EXPECT_EQ(AlphaAt(atlas, "lock", 0.3f, 0.66f), 255);

    const Sprite& panel = atlas.Get(atlas.Find("panel_rounded"));
    EXPECT_EQ(panel.size, glm::ivec2(96, 96));
    EXPECT_EQ(panel.border, glm::vec4(32));
    // uv holds the smaller corner in xy and the larger in zw; AlphaAt starts from xy and depends
    // on this order.
    EXPECT_LT(panel.uv.x, panel.uv.z);
    EXPECT_LT(panel.uv.y, panel.uv.w);
    EXPECT_EQ(atlas.Find("no such sprite"), SpriteAtlas::WHITE_SPRITE);
}

TEST(SpriteAtlas, BadDrawingsFailWithThePathOfTheProblem) {
    struct Case {
        const char* label;
        const char* json;
        const char* expected; // part of the message
    };
    // Each text is well-formed JSON, so the error comes from Load and not from the parser. Indices
    // in the paths count from 0: /sprites/0/shapes/0/type belongs to the first shape of the first
    // sprite.
    const Case cases[] = {
        {"no sprite list", R"({"sprite": []})", "test.json: at /sprites: expected an array"},
        {"missing name", R"({"sprites": [{"size": [8, 8], "shapes": []}]})",
         "test.json: at /sprites/0/name: expected a string"},
        {"bad size", R"({"sprites": [{"name": "a", "size": [8], "shapes": []}]})",
         "at /sprites/0/size: expected an array of 2"},
        {"unknown shape", R"({"sprites": [{"name": "a", "size": [8, 8], "shapes": [{"type": "blob"}]}]})",
         "at /sprites/0/shapes/0/type: expected one of"},
        {"shape field of the wrong type",
         R"({"sprites": [{"name": "a", "size": [8, 8], "shapes": [{"type": "circle", "center": [4, 4], "radius": "big"}]}]})",
         "at /sprites/0/shapes/0/radius: expected a number"},
        {"bad colour",
         R"({"sprites": [{"name": "a", "size": [8, 8], "shapes": [{"type": "circle", "center": [4, 4], "radius": 2, "color": "red"}]}]})",
         "at /sprites/0/shapes/0/color"},
        {"taken name", R"({"sprites": [{"name": "white", "size": [8, 8], "shapes": []}]})",
         "\"white\" is taken"},
        {"too big", R"({"sprites": [{"name": "a", "size": [5000, 8], "shapes": []}]})", "at /sprites/0/size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SpriteAtlas atlas;
        const size_t before = atlas.Count();
        std::string error;
        EXPECT_FALSE(atlas.Load(Json::parse(c.json), "test.json", &error));
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        EXPECT_EQ(atlas.Count(), before) << "a failed load adds nothing";
    }
    SpriteAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.LoadFile("/nonexistent/sprites.json", &error));
    EXPECT_NE(error.find("/nonexistent/sprites.json"), std::string::npos);
}

TEST(SpriteAtlas, GrowsWhenSpritesNoLongerFit) {
    SpriteAtlas atlas;
    const int height = atlas.Pixels().Height();
    const uint32_t version = atlas.Version();
    Bitmap big(600, 200, 4);
    for (int i = 0; i < 4; ++i)
        ASSERT_NE(atlas.Add("big" + std::to_string(i), big), SpriteAtlas::WHITE_SPRITE);
    EXPECT_GT(atlas.Pixels().Height(), height);
    EXPECT_GT(atlas.Version(), version);
    // Every uv still points at its own sprite after the atlas grew.
    const Sprite& white = atlas.Get(SpriteAtlas::WHITE_SPRITE);
    const Bitmap& img = atlas.Pixels();
    // Growth changes what a uv means: a v of 0.25 is row 128 at height 512 but row 256 at 1024, so
    // a uv left at its old scale would miss the white pixel.
    EXPECT_EQ(img.Pixel(int(white.uv.x * img.Width()), int(white.uv.y * img.Height()))[0], 255);
    const Sprite& last = atlas.Get(atlas.Find("big3"));
    EXPECT_NEAR((last.uv.w - last.uv.y) * img.Height(), 200.0f, 1e-3f);
}

TEST(VectorShape, SignedDistances) {
    struct Case {
        const char* label;
        VectorShape shape;
        glm::vec2 point;
        float distance;
    };
    VectorShape circle;
    circle.center = {10, 10};
    circle.radius = 5;
    VectorShape rect;
    rect.kind = VectorShape::Kind::RoundRect;
    rect.rect = {0, 0, 20, 10};
    // The corner arc is centred at (4, 4), so (0, 0) lies sqrt(32) = 5.657 from that centre and
    // 1.657 outside the edge.
    rect.radius = 4;
    VectorShape arc;
    arc.kind = VectorShape::Kind::Ring;
    arc.center = {0, 0};
    arc.radius = 10;
    // The band reaches 1 to either side of radius 10, so a point on its middle line has distance
    // -1. In the gap, (0, 10) is measured to the nearest end, at (10, 0) or (-10, 0): 14.142 - 1.
    arc.width = 2;
    arc.arc = {-90, 90}; // the upper half (y is down)
    VectorShape triangle;
    triangle.kind = VectorShape::Kind::Polygon;
    // (2, 2) is 2 from either leg and 6 / 1.414 = 4.24 from the slanted side, so the nearest edge
    // gives -2.
    triangle.points = {{0, 0}, {0, 10}, {10, 0}}; // either winding works
    const Case cases[] = {
        {"circle centre", circle, {10, 10}, -5},
        {"circle outside", circle, {20, 10}, 5},
        {"round rect edge", rect, {10, 0}, 0},
        {"round rect corner is rounded", rect, {0, 0}, 4 * 1.41421f - 4},
        {"arc top", arc, {0, -10}, -1},
        {"arc missing bottom", arc, {0, 10}, 10 * 1.41421f - 1},
        {"triangle inside", triangle, {2, 2}, -2},
        {"triangle outside", triangle, {-3, 5}, 3},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.shape.Distance(c.point), c.distance, 1e-3f) << c.label;

    // Five tips at radius 10 alternate with five notches at radius 4, which makes 10 points.
    const VectorShape star = VectorShape::Star({0, 0}, 5, 10, 4);
    EXPECT_EQ(star.points.size(), 10u);
    EXPECT_NEAR(star.points[0].y, -10.0f, 1e-4f) << "the first tip points up";
    EXPECT_LT(star.Distance({0, 0}), 0.0f);
}
