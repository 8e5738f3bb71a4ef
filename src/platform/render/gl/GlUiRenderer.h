#pragma once
// Draws the UI part of a RenderList: sprite quads (plain, sliced, filled) and text runs from the
// font's distance-field atlas, in list order, all in one vertex buffer and usually one draw
// call. Clip rectangles and radial fills are applied per pixel; straight fills clip the quad.

#include "platform/render/Font.h"
#include "platform/render/RenderList.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace tl {

class GlProgram;
class SpriteAtlas;
struct RenderStats;

class GlUiRenderer {
public:
    GlUiRenderer(const SpriteAtlas& sprites, Font& font);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool Initialize(std::string* error);
    void Draw(const RenderList& list, glm::ivec2 viewport, RenderStats& stats);

private:
    struct Vertex {
        float x, y;
        float u, v;
        float localX, localY;
        float color[4];   // premultiplied
        float outline[4]; // premultiplied
        float clip[4];    // x0, y0, x1, y1
        float params[4];  // see the UI fragment shader
    };

    void BuildVertices(const RenderList& list, RenderStats& stats);
    void AddQuad(const UiQuadItem& q);
    void AddText(const UiTextItem& t);
    void PushRect(const PixelRect& r, glm::vec4 uv, const PixelRect& whole, const Vertex& style);
    void UploadTextures();

    const SpriteAtlas& _sprites;
    Font& _font;
    std::unique_ptr<GlProgram> _program;
    unsigned _vao = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    size_t _indexQuads = 0; // quads the index buffer covers
    unsigned _spriteTexture = 0;
    unsigned _fontTexture = 0;
    uint32_t _spriteVersion = 0;
    uint32_t _fontVersion = 0;
    bool _initialized = false;
    RenderStats* _stats = nullptr; // of the frame being built

    std::vector<Vertex> _vertices;
    std::vector<GlyphQuad> _glyphs;
};

} // namespace tl
