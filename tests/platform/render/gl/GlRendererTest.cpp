// Tests of the OpenGL backend on an offscreen context (SDL's offscreen video driver: EGL on Mesa
// llvmpipe, no display needed). llvmpipe output is deterministic, so the demo frame is compared
// with a stored picture, tests/fixtures/render/golden_demo.png, within a small tolerance.
//
// After a deliberate change to how things look, rewrite the golden file with
//     TRAPLINE_UPDATE_GOLDEN=1 ctest --test-dir <build> -R GoldenImage
// and look at the new PNG before committing it. A failing comparison leaves the frame and a
// difference picture in the temporary directory (the failure message names them).

#include "platform/render/gl/GlRenderer.h"
#include "platform/math/Euler.h"
#include "platform/render/Font.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlWindow.h"
#include "platform/render/gl/demo/DemoFrame.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace tl;

namespace {

// Window, viewport and read-back share this size. The stored picture must have it too, and the UI
// test's quad position is worked out for it, so a change here reaches both.
constexpr glm::ivec2 SIZE{270, 480};
const std::string GOLDEN = std::string(TRAPLINE_FIXTURES) + "/render/golden_demo.png";

// Gives each test an offscreen window, a renderer and the meshes, sprites and font it draws from.
// GoogleTest makes a new fixture for each test, so meshes added in one do not reach the next. A
// fatal failure in SetUp skips the test body but still runs TearDown, which therefore has to cope
// with null pointers, as reset does.
class GlRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowOptions options;
        options.width = SIZE.x;
        options.height = SIZE.y;
        options.offscreen = true;
        std::string error;
        window = GlWindow::Create(options, &error);
        ASSERT_TRUE(window) << "cannot create an offscreen OpenGL 3.3 context (SDL_VIDEODRIVER=offscreen, "
                               "EGL + Mesa llvmpipe; packages libegl1-mesa-dev libgl1-mesa-dri): "
                            << error;
        // Tests index pixels by SIZE, so the drawable must match it exactly; a scaled window would
        // shift the probes.
        ASSERT_EQ(window->DrawableSize(), SIZE);
        ASSERT_TRUE(sprites.LoadFile(std::string(TRAPLINE_SOURCE_DIR) + "/assets/ui/sprites.json", &error))
            << error;
        ASSERT_TRUE(font.LoadDefault(true, &error)) << error;
        // Sprites and font are loaded before the renderer is initialized, while meshes may still
        // come later: tests call meshes.Get after this point and draw the result.
        renderer = std::make_unique<GlRenderer>(meshes, sprites, font);
        ASSERT_TRUE(renderer->Initialize(&error)) << error;
    }

    void TearDown() override {
        renderer.reset(); // GL objects go while the context is still alive
        window.reset();
    }

    Bitmap Draw(const RenderList& list) {
        renderer->Render(list, SIZE);
        return renderer->ReadPixels(SIZE);
    }

    // An empty scene with the camera at the origin looking along +Z and a flat sky.
    static void Blank(RenderList& list) {
        list.Clear();
        list.camera = CameraView{};
        // One black for all three sky colours means that any brightness in a pixel comes from the
        // meshes or quads drawn over it.
        list.lighting.skyTop = list.lighting.skyHorizon = list.lighting.skyBottom = {0, 0, 0, 1};
    }

    static glm::vec3 ScreenOf(const RenderList& list, glm::vec3 world) {
        // Uses the camera in the list, so the camera must be set before a probe position is asked
        // for. Callers read x and y as pixel coordinates.
        return list.camera.WorldToScreenPoint(world, glm::vec2(SIZE));
    }

    static glm::ivec3 Rgb(const Bitmap& img, int x, int y) {
        const uint8_t* p = img.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }

    MeshLibrary meshes;
    SpriteAtlas sprites;
    Font font;
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<GlRenderer> renderer;
};

} // namespace

TEST_F(GlRendererTest, GoldenImageOfTheDemoFrame) {
    RenderList list;
    DemoFrame::Build(list, meshes, sprites, glm::vec2(SIZE));
    const Bitmap frame = Draw(list);
    ASSERT_EQ(frame.Width(), SIZE.x);
    ASSERT_EQ(frame.Height(), SIZE.y);

    const char* update = std::getenv("TRAPLINE_UPDATE_GOLDEN");
    // Exactly "1" turns rewriting on; other values compare as usual. The test then ends as
    // skipped, because comparing a frame with itself would prove nothing.
    if (update && std::string(update) == "1") {
        std::string error;
        ASSERT_TRUE(frame.WritePng(GOLDEN, &error)) << error;
        GTEST_SKIP() << "rewrote " << GOLDEN;
    }
    std::string error;
    const auto golden = Bitmap::ReadPng(GOLDEN, &error);
    ASSERT_TRUE(golden) << error << " (run with TRAPLINE_UPDATE_GOLDEN=1 to create it)";
    ASSERT_EQ(golden->Width(), frame.Width());
    ASSERT_EQ(golden->Height(), frame.Height());

    // Small per-channel drift is fine (a driver update moving an edge by a shade); a share of
    // clearly different pixels is not.
    constexpr int CHANNEL_TOLERANCE = 12;
    // At 270 x 480 there are 129600 pixels, so 259 may differ clearly and 260 fail the test.
    constexpr double MAX_DIFFERING_SHARE = 0.002;
    Bitmap diff(frame.Width(), frame.Height(), 4);
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < frame.Height(); ++y) {
        for (int x = 0; x < frame.Width(); ++x) {
            int d = 0;
            for (int c = 0; c < 3; ++c)
                d = std::max(d, std::abs(frame.Pixel(x, y)[c] - golden->Pixel(x, y)[c]));
            worst = std::max(worst, d);
            if (d > CHANNEL_TOLERANCE) ++differing;
            uint8_t* out = diff.Pixel(x, y);
            // Red shows the difference enlarged four times, full from 64 up; a difference of 12
            // gives 48. Green and blue carry the stored picture's green at a quarter of its
            // brightness, as a dim backdrop for finding the place.
            out[0] = uint8_t(std::min(255, d * 4));
            out[1] = out[2] = uint8_t(golden->Pixel(x, y)[1] / 4);
            out[3] = 255;
        }
    }
    const double share = double(differing) / double(frame.Width() * frame.Height());
    if (share > MAX_DIFFERING_SHARE) {
        const auto dir = std::filesystem::temp_directory_path();
        const std::string actualPath = (dir / "golden_demo.actual.png").string();
        const std::string diffPath = (dir / "golden_demo.diff.png").string();
        frame.WritePng(actualPath);
        diff.WritePng(diffPath);
        FAIL() << differing << " pixels (" << share * 100.0 << "%) differ by more than " << CHANNEL_TOLERANCE
               << " (worst " << worst << "); frame: " << actualPath << ", difference: " << diffPath;
    }
}

TEST_F(GlRendererTest, HundredsOfStickmenAreAHandfulOfDrawCalls) {
    RenderList list;
    Blank(list);
    list.camera.position = {0, 10, -10};
    list.camera.rotation = LookRotation(glm::vec3(0, -10, 20));
    MeshDesc body;
    body.shape = MeshShape::Capsule;
    body.radius = 0.2f;
    const MeshId capsule = meshes.Get(body);
    const MeshId head = meshes.Get("sphere");
    for (int i = 0; i < 300; ++i) {
        const glm::vec3 at(float(i % 20) - 10.0f, 0.5f, float(i / 20));
        // The remainders by 7 and 5 pair up into 35 different colours, so a renderer that split
        // its batches by colour would need far more than 3 calls.
        const Material m("Standard", {float(i % 7) / 7.0f, 0.5f, 1.0f - float(i % 5) / 5.0f, 1.0f});
        list.AddMesh(capsule, m, glm::translate(glm::mat4(1.0f), at));
        list.AddMesh(head, m, glm::translate(glm::mat4(1.0f), at + glm::vec3(0, 0.8f, 0)));
    }
    Draw(list);
    const RenderStats& s = renderer->Stats();
    EXPECT_EQ(s.meshInstances, 600);
    EXPECT_EQ(s.drawCalls, 3) << "sky + one call per mesh, whatever the colours";
}

TEST_F(GlRendererTest, TransparentMeshesBlendBackToFront) {
    // A red and a blue half-transparent quad-like box straddle the centre; whichever order they
    // are added in, the nearer (blue) one must end up on top.
    for (bool nearFirst : {false, true}) {
        SCOPED_TRACE(nearFirst ? "near added first" : "far added first");
        RenderList list;
        Blank(list);
        const MeshId box = meshes.Get("box");
        Material red("Unlit/Color", {1, 0, 0, 0.5f});
        red.SetBlend(BlendMode::Alpha);
        Material blue("Unlit/Color", {0, 0, 1, 0.5f});
        blue.SetBlend(BlendMode::Alpha);
        const glm::mat4 far = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 8}), {4, 4, 0.1f});
        const glm::mat4 near = glm::scale(glm::translate(glm::mat4(1.0f), {0, 0, 5}), {4, 4, 0.1f});
        if (nearFirst) list.AddMesh(box, blue, near);
        list.AddMesh(box, red, far);
        if (!nearFirst) list.AddMesh(box, blue, near);
        // Blending in the wrong order would give (128, 0, 64), far outside the tolerance of 3.
        const glm::ivec3 c = Rgb(Draw(list), SIZE.x / 2, SIZE.y / 2);
        // far red over black gives 128 red; blue over that halves it: (64, 0, 128).
        EXPECT_NEAR(c.r, 64, 3);
        EXPECT_NEAR(c.b, 128, 3);
    }
}

TEST_F(GlRendererTest, OpaqueMeshesAreLitFromTheLightSideAndMirroredOnesStaySolid) {
    RenderList list;
    Blank(list);
    list.lighting.ambient = {0, 0, 0, 1};
    list.lighting.lightColor = {1, 1, 1, 1};
    list.lighting.lightDirection = {0, 0, 1}; // shining along the view: faces towards us are lit
    const MeshId box = meshes.Get("box");
    const Material white("Standard", COLOR_WHITE);
    // Left box as is, right box mirrored in X: both must show their front face fully lit.
    list.AddMesh(box, white, glm::translate(glm::mat4(1.0f), {-1.2f, 0, 6}));
    // A scale of -1 on one axis flips the winding of the triangles, so culling that ignored it
    // would drop the front faces and show the inside.
    list.AddMesh(box, white, glm::scale(glm::translate(glm::mat4(1.0f), {1.2f, 0, 6}), {-1, 1, 1}));
    const Bitmap img = Draw(list);
    // The box is centred at z = 6 and its near face lies at 5.5, so the probe hits the middle of
    // that face.
    const glm::vec3 left = ScreenOf(list, {-1.2f, 0, 5.5f});
    const glm::vec3 right = ScreenOf(list, {1.2f, 0, 5.5f});
    EXPECT_GT(Rgb(img, int(left.x), int(left.y)).g, 250);
    EXPECT_GT(Rgb(img, int(right.x), int(right.y)).g, 250) << "a mirrored box must not be drawn inside out";
    // A black base colour reflects nothing, which leaves emission as the sole source: 0.5 * 255
    // rounds to 128.
    Material emissive("Standard", COLOR_BLACK);
    emissive.SetColor(EMISSION_PROPERTY, {0, 0.5f, 0, 1});
    // The list still holds the two white boxes; with zero intensity and zero ambient they must
    // turn black, which the last check reads at the left one.
    list.lighting.lightIntensity = 0.0f;
    list.AddMesh(box, emissive, glm::translate(glm::mat4(1.0f), {0, 1.5f, 6}));
    const glm::vec3 top = ScreenOf(list, {0, 1.5f, 5.5f});
    const glm::ivec3 glow = Rgb(Draw(list), int(top.x), int(top.y));
    EXPECT_NEAR(glow.g, 128, 2) << "emission adds without light";
    EXPECT_EQ(Rgb(Draw(list), int(left.x), int(left.y)), glm::ivec3(0)) << "no light, no ambient: black";
}

TEST_F(GlRendererTest, UiFillsAndClipsCutWhereTheyShould) {
    struct Probe {
        glm::vec2 offset; // from the centre of the quad
        bool covered;
    };
    struct Case {
        const char* label;
        QuadFill fill;
        float amount;
        // Its meaning depends on the fill: for Radial 0 is the bottom and 2 the top, for
        // Horizontal 0 is left and 1 right, for Vertical 0 is the bottom.
        int origin;
        bool clockwise;
        bool clipLeftHalf;
        std::vector<Probe> probes;
    };
    // Offsets run halfway from the centre to an edge of the 200-pixel quad, with y down, so T + R
    // is the middle of the upper right quarter.
    const glm::vec2 L(-50, 0), R(50, 0), T(0, -50), B(0, 50);
    // Probes stay clear of the fill edges. The vertical fill of 0.3 covers the lowest 60 rows,
    // from 40 below the centre to 100; its probe lies at 50 + 30 = 80, and T at -50 is outside.
    const Case cases[] = {
        {"radial quarter from the top, clockwise",
         QuadFill::Radial,
         0.25f,
         2,
         true,
         false,
         {{T + R, true}, {T + L, false}, {B + R, false}}},
        {"radial quarter from the top, counter-clockwise",
         QuadFill::Radial,
         0.25f,
         2,
         false,
         false,
         {{T + L, true}, {T + R, false}}},
        {"radial half from the bottom, clockwise",
         QuadFill::Radial,
         0.5f,
         0,
         true,
         false,
         {{L, true}, {R, false}}},
        {"horizontal half from the left",
         QuadFill::Horizontal,
         0.5f,
         0,
         true,
         false,
         {{L, true}, {R, false}}},
        {"horizontal half from the right",
         QuadFill::Horizontal,
         0.5f,
         1,
         true,
         false,
         {{L, false}, {R, true}}},
        {"vertical third from the bottom",
         QuadFill::Vertical,
         0.3f,
         0,
         true,
         false,
         {{B + B * 0.6f, true}, {T, false}}},
        {"full fill draws everything",
         QuadFill::Radial,
         1.0f,
         0,
         true,
         false,
         {{L, true}, {R, true}, {T, true}}},
        {"clip rectangle", QuadFill::None, 1.0f, 0, true, true, {{L, true}, {R, false}}},
    };
    // Centred in the frame: 35 + 200 + 35 = 270 and 140 + 200 + 140 = 480.
    const PixelRect rect{35, 140, 200, 200};
    const glm::vec2 centre(rect.x + 100, rect.y + 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RenderList list;
        Blank(list);
        // The item lives in the list and is filled in through the reference. Colour and sprite
        // keep their defaults, which the probes expect to show red above 200.
        UiQuadItem& q = list.AddUiQuad();
        q.rect = rect;
        q.fill = c.fill;
        q.fillAmount = c.amount;
        q.fillOrigin = c.origin;
        q.fillClockwise = c.clockwise;
        // The clip ends at x = 135, the centre, so L at 85 stays and R at 185 is cut.
        if (c.clipLeftHalf) q.clip = {0, 0, centre.x, float(SIZE.y)};
        const Bitmap img = Draw(list);
        for (const Probe& p : c.probes) {
            const glm::vec2 at = centre + p.offset;
            // The wide gap between the limits 200 and 10 makes a half-covered pixel fail either
            // way.
            const int red = Rgb(img, int(at.x), int(at.y)).r;
            if (p.covered)
                EXPECT_GT(red, 200) << "at " << p.offset.x << ", " << p.offset.y;
            else
                EXPECT_LT(red, 10) << "at " << p.offset.x << ", " << p.offset.y;
        }
    }
}
