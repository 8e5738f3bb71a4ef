/*
 * Turns the UI entries of a frame into one list of quads and draws them with a single call.
 * BuildVertices walks the list in order, AddQuad and AddText work out colour, clip and mode, and
 * PushRect appends four vertices. Both textures are bound together and each vertex says which one
 * it uses, so sprites and text can interleave without breaking the draw. Textures are uploaded
 * only after the vertices are built, because laying out text can change the font atlas. Draw does
 * nothing until Initialize has succeeded.
 */
#include "platform/render/gl/GlUiRenderer.h"

#include "platform/render/SpriteAtlas.h"
#include "platform/render/gl/GlProgram.h"
#include "platform/render/gl/GlRenderer.h"
#include "platform/render/gl/GlShaders.h"

#include <epoxy/gl.h>
#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace tl {

namespace {

// Indexed by fillOrigin, in degrees clockwise from up, the way the fragment shader measures its
// angles.
constexpr float RADIAL_START[4] = {180.0f, 90.0f, 0.0f, 270.0f}; // bottom, right, top, left

// Premultiplies, as the blend function in Draw expects: (1, 0.5, 0) at alpha 0.5 is stored as
// (0.5, 0.25, 0, 0.5).
void SetColor(float out[4], const Color& c) {
    out[0] = c.r * c.a;
    out[1] = c.g * c.a;
    out[2] = c.b * c.a;
    out[3] = c.a;
}

// Stores corners instead of a size. The shader drops pixels at or past the right and bottom edges,
// so adjoining clips do not share a pixel.
void SetClip(float out[4], const PixelRect& r) {
    out[0] = r.x;
    out[1] = r.y;
    out[2] = r.Right();
    out[3] = r.Bottom();
}

// Touching edges do not count: spans 0..10 and 10..20 give false.
bool Overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.Right() && b.x < a.Right() && a.y < b.Bottom() && b.y < a.Bottom();
}

// Replaces the whole image on whichever texture unit is active. Four channels become RGBA; any
// other count is read as one byte per pixel, which the shader takes from red.
void UploadTexture(GLuint texture, const Bitmap& image, bool mipmaps) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are packed tightly. With the default alignment of 4, a one-channel image 5 pixels wide
    // would be read 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (image.Channels() == 4)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     image.Data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, image.Width(), image.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     image.Data());
    // A mipmap filter without a full mipmap chain makes the texture incomplete, so the filter and
    // the generation below depend on the same flag.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
}

} // namespace

// Sprites and font are held by reference and must outlive the renderer.
GlUiRenderer::GlUiRenderer(const SpriteAtlas& sprites, Font& font)
    : _sprites(sprites), _font(font), _program(std::make_unique<GlProgram>()) {}

// Initialize creates its GL objects only after the program has built, so an unset flag means there
// are none here to delete.
GlUiRenderer::~GlUiRenderer() {
    if (!_initialized) return;
    glDeleteVertexArrays(1, &_vao);
    const GLuint buffers[] = {_vertexBuffer, _indexBuffer};
    glDeleteBuffers(2, buffers);
    const GLuint textures[] = {_spriteTexture, _fontTexture};
    glDeleteTextures(2, textures);
}

bool GlUiRenderer::Initialize(std::string* error) {
    if (!_program->Build("ui", GlShaders::UI_VERTEX, GlShaders::UI_FRAGMENT, error)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // The vertex array remembers this binding, so it must be made while _vao is bound; Draw then
    // gets the index buffer by binding _vao alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    struct Attribute {
        int components;
        size_t offset;
    };
    // The position in this table is the attribute location, so the order must match UI_VERTEX. A
    // new Vertex field needs an entry here and an input there.
    const Attribute attributes[] = {
        {2, offsetof(Vertex, x)},      {2, offsetof(Vertex, u)},       {2, offsetof(Vertex, localX)},
        {4, offsetof(Vertex, color)},  {4, offsetof(Vertex, outline)}, {4, offsetof(Vertex, clip)},
        {4, offsetof(Vertex, params)},
    };
    for (GLuint i = 0; i < std::size(attributes); ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, attributes[i].components, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<void*>(attributes[i].offset));
    }
    glBindVertexArray(0);
    glGenTextures(1, &_spriteTexture);
    glGenTextures(1, &_fontTexture);
    _program->Use();
    // These values stay with the program, so they are set once. Units 0 and 1 are the ones Draw
    // binds the sprite and font textures to.
    _program->Set("uSprites", 0);
    _program->Set("uFont", 1);
    _program->Set("uSdfOnEdge", float(Font::SDF_ON_EDGE));
    _program->Set("uSdfScale", Font::SDF_PIXEL_SCALE);
    _initialized = true;
    return true;
}

// Appends the corners clockwise from top left, the order the index pattern in Draw relies on.
// Empty rectangles add nothing, so the vertex count stays a multiple of four. The local position
// is measured against `whole`, not `r`, so the nine cells of a sliced sprite share one radial
// sweep: x 150 in a whole from 100, 200 wide, gives 0.25.
void GlUiRenderer::PushRect(const PixelRect& r, glm::vec4 uv, const PixelRect& whole, const Vertex& style) {
    if (r.width <= 0.0f || r.height <= 0.0f) return;
    const float xs[2] = {r.x, r.Right()};
    const float ys[2] = {r.y, r.Bottom()};
    const float us[2] = {uv.x, uv.z};
    const float vs[2] = {uv.y, uv.w};
    constexpr int CORNER[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : CORNER) {
        Vertex v = style;
        v.x = xs[c[0]];
        v.y = ys[c[1]];
        v.u = us[c[0]];
        v.v = vs[c[1]];
        v.localX = whole.width > 0.0f ? (v.x - whole.x) / whole.width : 0.0f;
        v.localY = whole.height > 0.0f ? (v.y - whole.y) / whole.height : 0.0f;
        _vertices.push_back(v);
    }
}

void GlUiRenderer::AddQuad(const UiQuadItem& q) {
    if (q.color.a <= 0.0f || q.rect.width <= 0.0f || q.rect.height <= 0.0f) return;
    const float amount = std::clamp(q.fillAmount, 0.0f, 1.0f);
    if (q.fill != QuadFill::None && amount <= 0.0f) return;

    // Straight fills are a tighter clip rectangle.
    PixelRect clip = q.clip;
    const PixelRect& r = q.rect;
    // Clipping instead of shrinking the quad keeps its uvs and borders unsquashed. Origin 1 fills
    // from the right, any other from the left: a rectangle at x 100, 200 wide and a quarter full,
    // shows 250..300 or 100..150.
    if (q.fill == QuadFill::Horizontal) {
        const float w = r.width * amount;
        clip = clip.Intersect(q.fillOrigin == 1 ? PixelRect{r.Right() - w, r.y, w, r.height}
                                                : PixelRect{r.x, r.y, w, r.height});
    } else if (q.fill == QuadFill::Vertical) {
        // Origin 1 fills from the top, any other from the bottom.
        const float h = r.height * amount;
        clip = clip.Intersect(q.fillOrigin == 1 ? PixelRect{r.x, r.y, r.width, h}
                                                : PixelRect{r.x, r.Bottom() - h, r.width, h});
    }
    if (!Overlaps(clip, r)) return;

    Vertex style{};
    SetColor(style.color, q.color);
    SetClip(style.clip, clip);
    style.params[0] = 0.0f;
    // A negative amount switches the angle test off in the shader. A full radial fill keeps it,
    // since nothing would be cut away.
    style.params[1] = -1.0f;
    if (q.fill == QuadFill::Radial && amount < 1.0f) {
        style.params[1] = amount;
        style.params[2] = RADIAL_START[std::clamp(q.fillOrigin, 0, 3)];
        style.params[3] = q.fillClockwise ? 1.0f : 0.0f;
    }

    const Sprite& sprite = _sprites.Get(q.sprite);
    const glm::vec4 atlas = sprite.uv;
    const glm::vec4 b = sprite.border;
    if (!q.sliced || (b.x + b.y + b.z + b.w) <= 0.0f) {
        // uvRect is a fraction of the sprite's own area in the atlas: with the sprite at
        // 0.5..0.75, a uvRect.x of 0.5 gives 0.625.
        const glm::vec4 uv(glm::mix(atlas.x, atlas.z, q.uvRect.x), glm::mix(atlas.y, atlas.w, q.uvRect.y),
                           glm::mix(atlas.x, atlas.z, q.uvRect.z), glm::mix(atlas.y, atlas.w, q.uvRect.w));
        PushRect(r, uv, r, style);
        ++_stats->uiQuads;
        return;
    }
    // Nine cells; borders shrink together when the rectangle is smaller than both of them.
    float left = b.x * q.borderScale, top = b.y * q.borderScale;
    float right = b.z * q.borderScale, bottom = b.w * q.borderScale;
    // Borders of 30 and 10 in a width of 20 scale by 0.5 to 15 and 5, so the middle column is
    // empty instead of negative.
    const float fitX = (left + right) > r.width ? r.width / (left + right) : 1.0f;
    const float fitY = (top + bottom) > r.height ? r.height / (top + bottom) : 1.0f;
    left *= fitX, right *= fitX, top *= fitY, bottom *= fitY;
    const float xs[4] = {r.x, r.x + left, r.Right() - right, r.Right()};
    const float ys[4] = {r.y, r.y + top, r.Bottom() - bottom, r.Bottom()};
    // Atlas units per sprite pixel. The uv cuts use the unscaled borders: borderScale changes
    // their size on screen, not which texels they show.
    const float du = (atlas.z - atlas.x) / float(std::max(sprite.size.x, 1));
    const float dv = (atlas.w - atlas.y) / float(std::max(sprite.size.y, 1));
    const float us[4] = {atlas.x, atlas.x + b.x * du, atlas.z - b.z * du, atlas.z};
    const float vs[4] = {atlas.y, atlas.y + b.y * dv, atlas.w - b.w * dv, atlas.w};
    // Empty cells are dropped by PushRect. uvRect plays no part here, and all the cells count as
    // one quad in the stats.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            PushRect({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                     {us[i], vs[j], us[i + 1], vs[j + 1]}, r, style);
    ++_stats->uiQuads;
}

void GlUiRenderer::AddText(const UiTextItem& t) {
    // Text with a transparent fill still draws if its outline colour has alpha.
    if (t.text.empty() || (t.color.a <= 0.0f && t.outlineColor.a <= 0.0f)) return;
    if (t.clip.width <= 0.0f || t.clip.height <= 0.0f) return;
    _glyphs.clear();
    _font.Layout(t, _glyphs);
    Vertex style{};
    SetColor(style.color, t.color);
    const bool outlined = t.outlineWidth > 0.0f;
    SetColor(style.outline, outlined ? t.outlineColor : COLOR_CLEAR);
    SetClip(style.clip, t.clip);
    style.params[0] = 1.0f;
    // Frame pixels per baked pixel, which the shader uses to turn field distances into screen
    // distances. Text at half of BAKE_SIZE gets 0.5, which also halves the widest outline allowed
    // below.
    style.params[1] = t.pixelSize / Font::BAKE_SIZE;
    // The distance field reaches SDF_PADDING baked pixels out; wider outlines would be cut off.
    style.params[2] =
        outlined ? std::min(t.outlineWidth, float(Font::SDF_PADDING - 1) * style.params[1]) : 0.0f;
    for (const GlyphQuad& g : _glyphs) {
        // Skips glyphs wholly outside the clip; those partly inside are cut per pixel by the
        // shader.
        if (!Overlaps(g.rect, t.clip)) continue;
        PushRect(g.rect, g.uv, g.rect, style);
        ++_stats->glyphs;
    }
}

// Starts from an empty list, so Draw can run it twice in one frame. Following UiOrder makes later
// entries cover earlier ones.
void GlUiRenderer::BuildVertices(const RenderList& list, RenderStats& stats) {
    _vertices.clear();
    _stats = &stats;
    const auto& quads = list.UiQuads(); // a copy would allocate every frame
    const auto& texts = list.UiTexts();
    for (const RenderList::UiEntry& e : list.UiOrder()) {
        if (e.kind == RenderList::UiKind::Quad)
            AddQuad(quads[e.index]);
        else
            AddText(texts[e.index]);
    }
}

// Uploads an atlas only when its version differs from the last one sent. It must run after
// BuildVertices, or glyphs added this frame would be missing from the texture.
void GlUiRenderer::UploadTextures() {
    if (_spriteVersion != _sprites.Version()) {
        UploadTexture(_spriteTexture, _sprites.Pixels(), true);
        _spriteVersion = _sprites.Version();
    }
    if (_fontVersion != _font.AtlasVersion()) {
        UploadTexture(_fontTexture, _font.Atlas(), false);
        _fontVersion = _font.AtlasVersion();
    }
}

void GlUiRenderer::Draw(const RenderList& list, glm::ivec2 viewport, RenderStats& stats) {
    if (!_initialized || list.UiOrder().empty()) return;
    const int fontHeight = _font.Atlas().Height();
    // Kept so that a second build does not count the same quads and glyphs twice.
    const RenderStats before = stats;
    BuildVertices(list, stats);
    if (_font.Atlas().Height() != fontHeight) {
        // A new glyph grew the atlas mid-frame, so the uvs of earlier runs are stale: redo them.
        stats = before;
        BuildVertices(list, stats);
    }
    _stats = nullptr;
    if (_vertices.empty()) return;
    UploadTextures();

    const size_t quads = _vertices.size() / 4;
    glBindVertexArray(_vao);
    // The index pattern is the same for any content, so the buffer is rewritten only when it has
    // to grow. It at least doubles: going from 100 quads to 120 makes room for 200.
    if (quads > _indexQuads) {
        _indexQuads = std::max(quads, _indexQuads * 2);
        std::vector<uint32_t> indices;
        indices.reserve(_indexQuads * 6);
        for (uint32_t q = 0; q < _indexQuads; ++q)
            indices.insert(indices.end(), {4 * q, 4 * q + 1, 4 * q + 2, 4 * q, 4 * q + 2, 4 * q + 3});
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    // Passing null first gives the buffer fresh storage, so the driver need not wait for a draw
    // still reading the old vertices.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(_vertices.size() * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(_vertices.size() * sizeof(Vertex)), _vertices.data());

    _program->Use();
    _program->Set("uViewport", glm::vec2(viewport));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _spriteTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    // Leaves unit 0 active, so later texture binds do not land on the font's unit.
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA); // everything here is premultiplied
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

} // namespace tl
