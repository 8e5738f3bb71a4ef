/*
 * Fills a render list with one fixed picture: camera and light, opaque scene, transparent
 * surfaces, particles, then the UI. Nothing depends on time or random numbers; variety comes from
 * formulas on the loop index, so the same viewport gives the same picture again. Meshes are
 * requested first because the later steps refer to them by id. The 3D part ignores the viewport,
 * while the UI turns its reference units into pixels through one scale factor.
 */
#include "platform/render/gl/demo/DemoFrame.h"

#include "platform/math/Euler.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderList.h"
#include "platform/render/SpriteAtlas.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace tl {

namespace {

// The product applies from right to left: scale, then rotation, then translation. A stretched or
// mirrored mesh is therefore shaped along its own axes before it is turned and placed.
glm::mat4 Pose(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
               glm::vec3 scale = glm::vec3(1.0f)) {
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(EulerToQuat(eulerDegrees)) *
           glm::scale(glm::mat4(1.0f), scale);
}

Material Lit(Color c) {
    return Material("Standard", c);
}

struct UiScale {
    float s;
    // One factor serves both axes, so shapes keep their proportions. In a viewport 540 pixels wide
    // s is 0.5, and a panel of 1020 x 170 at (30, 30) becomes 510 x 85 at (15, 15).
    PixelRect R(float x, float y, float w, float h) const { return {x * s, y * s, w * s, h * s}; }
};

} // namespace

void DemoFrame::Build(RenderList& list, MeshLibrary& meshes, const SpriteAtlas& sprites, glm::vec2 viewport) {
    list.Clear();
    list.camera.position = {0.0f, 8.5f, -9.0f};
    // Must come after the position, which it reads. The view direction is (0, -7.5, 18), about 23
    // degrees below the horizontal.
    list.camera.rotation = LookRotation(glm::vec3(0.0f, 1.0f, 9.0f) - list.camera.position);
    list.camera.fieldOfView = 55.0f;
    list.lighting = SceneLighting{};
    list.lighting.lightDirection = {0.4f, -1.0f, 0.6f};

    MeshDesc d;
    const MeshId box = meshes.Get("box");
    const MeshId glassBall = meshes.Get("sphere", d);
    // The stickmen at the detail the game's own have: a 16 x 8 head and a 12 x 3 body.
    d.segments = 16;
    d.rings = 8;
    const MeshId head = meshes.Get("sphere", d);
    // d still holds the head's values, so the capsule overwrites rings and segments as well as
    // setting its own radius and height.
    d.radius = 0.18f;
    d.height = 0.9f;
    d.rings = 3;
    d.segments = 12;
    const MeshId body = meshes.Get("capsule", d);
    // Back to the defaults, so that the capsule's rings and segments do not carry over into the
    // cylinder. The same reset precedes each later shape.
    d = {};
    d.radius = 0.15f;
    d.height = 1.6f;
    const MeshId post = meshes.Get("cylinder", d);
    d = {};
    d.radius = 0.3f;
    d.innerRadius = 0.08f;
    const MeshId ring = meshes.Get("torus", d);
    d = {};
    d.radius = 0.35f;
    d.height = 0.8f;
    const MeshId cone = meshes.Get("cone", d);
    d = {};
    d.size = {1.0f, 1.0f, 1.0f};
    d.innerRadius = 0.18f;
    d.rings = 4;
    const MeshId crate = meshes.Get("rounded_box", d);

    // Ground, track and the shredder at its end.
    list.AddMesh(box, Lit({0.42f, 0.68f, 0.38f, 1}), Pose({0, -0.1f, 10}, {}, {16, 0.2f, 44}));
    list.AddMesh(box, Lit({0.58f, 0.58f, 0.64f, 1}), Pose({0, 0.05f, 10}, {}, {4, 0.1f, 40}));
    Material shredder = Lit({0.22f, 0.22f, 0.26f, 1});
    list.AddMesh(crate, shredder, Pose({0, 0.6f, 24}, {}, {5, 1.2f, 2}));
    Material stripe = Lit({0.9f, 0.1f, 0.1f, 1});
    stripe.SetColor(EMISSION_PROPERTY, {0.6f, 0.05f, 0.05f, 1});
    // The shredder is 2 deep around z = 24, so its front is at 23. The stripe's centre lies 0.05
    // nearer the camera, half its depth, which keeps it on that face and not inside.
    list.AddMesh(box, stripe, Pose({0, 0.9f, 22.95f}, {}, {4.6f, 0.15f, 0.1f}));

    // Stickmen: two meshes however many there are; colours vary per instance.
    const Color shirts[3] = {{0.9f, 0.25f, 0.2f, 1}, {0.2f, 0.45f, 0.9f, 1}, {0.95f, 0.8f, 0.2f, 1}};
    for (int i = 0; i < 12; ++i) {
        // Four columns by three rows, with the middle row shifted by 0.15 and z staggered by i %
        // 3. For i = 5 (column 1, row 1) x is -1.2 + 0.8 + 0.15 = -0.25 and z is 2 + 2.2 + 0.6 =
        // 4.8.
        const float x = -1.2f + 0.8f * float(i % 4) + 0.15f * float((i / 4) % 2);
        const float z = 2.0f + 2.2f * float(i / 4) + 0.3f * float(i % 3);
        const float lean = 8.0f * std::sin(float(i));
        list.AddMesh(body, Lit(shirts[i % 3]), Pose({x, 0.55f, z}, {lean, 0, 0}));
        // The head is not rotated. lean / 8 gives the sine back, so it moves along z by at most
        // 0.06 to follow the tilted body.
        list.AddMesh(head, Lit({1.0f, 0.85f, 0.7f, 1}),
                     Pose({x, 1.17f + 0.0f, z + 0.06f * lean / 8.0f}, {}, glm::vec3(0.32f)));
        list.AddBlobShadow({{x, 0.1f, z}, 0.32f, 0.45f});
    }

    // Trap posts with glowing rings, a cone and a crate; one cone mirrored on purpose.
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 2; ++k) {
            const glm::vec3 base(2.6f * float(side), 0.0f, 4.0f + 8.0f * float(k));
            // The post is 1.6 high, so a centre at 0.8 stands it on y = 0 with its top at 1.6; the
            // ring's centre at 1.65 sits just above.
            list.AddMesh(post, Lit({0.75f, 0.75f, 0.8f, 1}), Pose(base + glm::vec3(0, 0.8f, 0)));
            Material glow = Lit({1.0f, 0.8f, 0.2f, 1});
            glow.SetColor(EMISSION_PROPERTY, {0.5f, 0.35f, 0.0f, 1});
            list.AddMesh(ring, glow, Pose(base + glm::vec3(0, 1.65f, 0)));
            list.AddBlobShadow({base + glm::vec3(0, 0.0f, 0), 0.45f, 0.5f});
        }
    }
    list.AddMesh(cone, Lit({1.0f, 0.5f, 0.1f, 1}), Pose({-4.5f, 0.4f, 6}));
    // Scaling x by -1 makes the determinant negative, which reverses the triangles' winding. A
    // cone keeps its outline when mirrored, so with face culling an uncompensated winding shows as
    // missing outer faces.
    list.AddMesh(cone, Lit({1.0f, 0.5f, 0.1f, 1}), Pose({4.5f, 0.4f, 9}, {}, {-1, 1, 1}));
    list.AddBlobShadow({{-4.5f, 0.0f, 6}, 0.5f, 0.5f});
    list.AddBlobShadow({{4.5f, 0.0f, 9}, 0.5f, 0.5f});
    list.AddMesh(crate, Lit({0.55f, 0.35f, 0.8f, 1}), Pose({-4.0f, 0.5f, 14}, {0, 30, 0}));
    list.AddBlobShadow({{-4.0f, 0.0f, 14}, 0.8f, 0.5f});

    // Transparent: a glass sphere in front of a force-field box; drawn back to front.
    Material glass("Standard", {0.4f, 0.8f, 1.0f, 0.45f});
    glass.SetBlend(BlendMode::Alpha);
    list.AddMesh(glassBall, glass, Pose({1.6f, 1.0f, 3.0f}, {}, glm::vec3(1.4f)));
    Material field("Unlit/Color", {0.3f, 1.0f, 0.5f, 0.3f});
    field.SetBlend(BlendMode::Alpha);
    // This box is farther from the camera than the sphere but is added after it, so the list order
    // alone is not back to front.
    list.AddMesh(box, field, Pose({0, 0.8f, 16}, {}, {4.2f, 1.6f, 0.3f}));

    // Particles: sparks (additive, some stretched) and a little smoke over the front-left post.
    const glm::vec3 sparkAt(-2.6f, 1.8f, 4.0f);
    for (int i = 0; i < 24; ++i) {
        // Each step turns by 2.399 radians, about 137 degrees, so consecutive sparks land far
        // apart and the 24 of them spread around the post.
        const float a = float(i) * 2.399f;
        const float r = 0.1f + 0.03f * float(i % 7);
        ParticleItem p;
        p.position = sparkAt +
                     glm::vec3(std::cos(a) * r * 3.0f, 0.2f * std::sin(a * 1.7f) + r, std::sin(a) * r * 3.0f);
        // Outward at the same angle as the position, and upward for every spark: 1.5 plus a sine
        // is 0.5 to 2.5, doubled to 1 to 5.
        p.velocity = glm::vec3(std::cos(a), 1.5f + std::sin(a * 3.0f), std::sin(a)) * 2.0f;
        p.size = 0.12f;
        p.color = {1.0f, 0.6f + 0.3f * float(i % 3) / 2.0f, 0.15f, 1.0f};
        p.stretch = (i % 2) ? 3.0f : 0.0f;
        p.blend = BlendMode::Additive;
        list.AddParticle(p);
    }
    for (int i = 0; i < 8; ++i) {
        ParticleItem p;
        // Later puffs are higher, larger and fainter: from the first to the last the size grows
        // from 0.35 to 0.77 and alpha falls from 0.5 to 0.15.
        p.position =
            sparkAt + glm::vec3(0.15f * float(i % 3) - 0.15f, 0.3f + 0.22f * float(i), 0.05f * float(i));
        p.size = 0.35f + 0.06f * float(i);
        p.color = {0.35f, 0.35f, 0.38f, 0.5f - 0.05f * float(i)};
        list.AddParticle(p);
    }

    // UI on the 1080 x 1920 reference.
    const UiScale u{viewport.x / 1080.0f};
    // Returns the new item so that callers can add a fill, clip or border scale. They finish with
    // the reference before adding another quad; keep that order, as growing storage may move its
    // items.
    auto quad = [&](PixelRect r, const char* sprite, Color c, bool sliced = false) -> UiQuadItem& {
        UiQuadItem& q = list.AddUiQuad();
        q.rect = r;
        q.sprite = sprites.Find(sprite);
        q.color = c;
        q.sliced = sliced;
        q.borderScale = u.s * 1.5f;
        return q;
    };
    auto text = [&](PixelRect r, const char* s, float size, TextAlign align, Color c = COLOR_WHITE,
                    float outline = 5.0f) -> UiTextItem& {
        UiTextItem& t = list.AddUiText();
        t.text = s;
        t.rect = r;
        t.pixelSize = size * u.s;
        t.align = align;
        t.color = c;
        t.outlineColor = {0.08f, 0.08f, 0.12f, 1};
        t.outlineWidth = outline * u.s;
        return t;
    };

    quad(u.R(30, 30, 1020, 170), "panel_rounded", {0, 0, 0, 0.45f}, true);
    quad(u.R(60, 60, 110, 110), "coin", COLOR_WHITE);
    text(u.R(185, 60, 260, 110), "1250", 64, TextAlign::MiddleLeft);
    text(u.R(420, 50, 360, 80), "WAVE 3/10", 56, TextAlign::MiddleCenter, {1.0f, 0.92f, 0.4f, 1});
    for (int i = 0; i < 3; ++i)
        quad(u.R(790 + 80 * i, 70, 90, 90), "star",
             i < 2 ? Color{1.0f, 0.82f, 0.1f, 1} : Color{0.4f, 0.4f, 0.45f, 1});
    // Wave progress: a sliced track and a horizontal fill.
    quad(u.R(440, 135, 320, 40), "panel_rounded", {0.1f, 0.1f, 0.15f, 0.8f}, true).borderScale = u.s * 0.6f;
    // Uses the track's own rectangle; the fill amount sets the visible length, here 0.65 of 320,
    // or 208 reference units.
    UiQuadItem& bar = quad(u.R(440, 135, 320, 40), "panel_rounded", {0.3f, 0.9f, 0.3f, 1}, true);
    bar.borderScale = u.s * 0.6f;
    bar.fill = QuadFill::Horizontal;
    bar.fillAmount = 0.65f;

    // A vertical fill at the left edge and side arrows.
    quad(u.R(30, 600, 50, 420), "panel_rounded", {0, 0, 0, 0.5f}, true).borderScale = u.s * 0.7f;
    UiQuadItem& power = quad(u.R(30, 600, 50, 420), "panel_rounded", {1.0f, 0.45f, 0.1f, 1}, true);
    power.borderScale = u.s * 0.7f;
    power.fill = QuadFill::Vertical;
    power.fillAmount = 0.4f;
    quad(u.R(110, 760, 110, 110), "arrow_left", {1, 1, 1, 0.85f});
    quad(u.R(860, 760, 110, 110), "arrow_right", {1, 1, 1, 0.85f});

    // Trap button with a radial cooldown, a lock and the tutorial hand.
    quad(u.R(800, 1240, 220, 220), "circle", {0.1f, 0.1f, 0.15f, 0.7f});
    UiQuadItem& cooldown = quad(u.R(800, 1240, 220, 220), "circle", {0.2f, 0.7f, 1.0f, 1});
    cooldown.fill = QuadFill::Radial;
    cooldown.fillAmount = 0.7f;
    cooldown.fillOrigin = 2;
    quad(u.R(800, 1240, 220, 220), "ring", COLOR_WHITE);
    quad(u.R(855, 1290, 110, 110), "lock", COLOR_WHITE);
    quad(u.R(690, 1400, 150, 150), "hand", COLOR_WHITE);

    // A clipped list, as a scroll view shows it: the last row is cut at the frame's edge.
    const PixelRect view = u.R(60, 1240, 560, 230);
    quad(view, "panel_rounded", {0, 0, 0, 0.4f}, true);
    for (int i = 0; i < 3; ++i) {
        // Rows start 95 apart and are 80 high. The third spans 1445 to 1525 while the view ends at
        // 1470, so 25 of its 80 units remain visible.
        const PixelRect row = u.R(80, 1255 + 95 * i, 520, 80);
        UiQuadItem& r = quad(row, "panel_rounded", {1, 1, 1, 0.9f}, true);
        r.borderScale = u.s * 0.8f;
        r.clip = view;
        const char* names[3] = {"Saw trap", "Hammer", "Spikes"};
        // row is already in pixels, so only the 20 unit margins are multiplied by the scale here.
        UiTextItem& t = text({row.x + 20 * u.s, row.y, row.width - 40 * u.s, row.height}, names[i], 48,
                             TextAlign::MiddleLeft, {0.15f, 0.15f, 0.2f, 1}, 0.0f);
        // Clipping is set per item: the text needs the view's rectangle as well as its row.
        t.clip = view;
    }

    // Wrapped help text and the start button.
    quad(u.R(90, 1500, 900, 180), "panel_frame", {1, 1, 1, 0.9f}, true);
    UiTextItem& help = text(u.R(120, 1510, 840, 160),
                            "Place traps on the posts to stop the stickmen before they reach the shredder!",
                            46, TextAlign::MiddleCenter, COLOR_WHITE, 4.0f);
    help.wrap = true;
    quad(u.R(240, 1720, 600, 160), "panel_rounded", {0.25f, 0.8f, 0.3f, 1}, true);
    text(u.R(240, 1720, 600, 160), "TAP TO START", 70, TextAlign::MiddleCenter, COLOR_WHITE, 6.0f);
}

} // namespace tl
