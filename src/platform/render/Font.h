#pragma once
// A TrueType font baked into a signed-distance glyph atlas (one channel), so one atlas draws
// text crisply at any size and gives outlines of any width up to the SDF padding. Glyphs outside
// ASCII are baked when first used; the atlas version tells the backend to upload again.
// Also lays out text runs (alignment, line breaks, wrapping) into glyph quads in frame pixels.

#include "platform/render/Bitmap.h"
#include "platform/render/RectPacker.h"
#include "platform/render/RenderItems.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace tl {

struct GlyphQuad {
    PixelRect rect;
    glm::vec4 uv; // u0, v0, u1, v1 in the atlas
};

class Font {
public:
    // The baked glyphs: em size, and the distance field encoding the backend decodes with
    // distance_in_baked_pixels = (value * 255 - SDF_ON_EDGE) / SDF_PIXEL_SCALE.
    static constexpr float BAKE_SIZE = 48.0f;
    static constexpr int SDF_PADDING = 10;
    static constexpr int SDF_ON_EDGE = 128;
    static constexpr float SDF_PIXEL_SCALE = 12.0f;

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loading
    bool LoadFile(const std::string& path, std::string* error = nullptr);
    // DejaVu Sans (bold when asked and installed) from the usual places or fontconfig.
    bool LoadDefault(bool bold = true, std::string* error = nullptr);
    static std::string FindSystemFont(bool bold);
    bool Loaded() const { return _impl != nullptr; }

    // Metrics at `pixelSize` (em height in pixels)
    float Ascent(float pixelSize) const;
    float LineHeight(float pixelSize) const;
    float MeasureWidth(std::string_view utf8, float pixelSize); // widest line

    // Lays out `item.text` in `item.rect`; appends to `out`. Returns the number of quads added.
    size_t Layout(const UiTextItem& item, std::vector<GlyphQuad>& out);

    // Atlas
    const Bitmap& Atlas() const { return _atlas; }
    uint32_t AtlasVersion() const { return _atlasVersion; }

private:
    struct Glyph {
        int index = 0;          // in the font
        float advance = 0.0f;   // baked pixels
        glm::vec2 offset{0.0f}; // pen to the bitmap's top-left, baked pixels, y down
        glm::vec2 size{0.0f};
        glm::vec4 uv{0.0f};
        bool hasBitmap = false;
        glm::ivec2 origin{0}; // in the atlas
    };
    struct Impl;

    const Glyph& GetGlyph(uint32_t codepoint);
    void Bake(uint32_t codepoint, Glyph& glyph);
    void RefreshUvs();
    float Kerning(const Glyph& a, const Glyph& b) const;
    void SplitLines(float maxWidth, bool wrap);

    std::unique_ptr<Impl> _impl;
    Bitmap _atlas;
    RectPacker _packer;
    uint32_t _atlasVersion = 1;
    std::vector<Glyph> _latin; // codepoints 0..255, index = codepoint
    std::unordered_map<uint32_t, Glyph> _others;

    // Scratch for Layout, kept to avoid allocating every frame.
    std::vector<uint32_t> _codepoints;
    struct Line {
        size_t begin, end;
        float width;
    };
    std::vector<Line> _lines;
};

} // namespace tl
