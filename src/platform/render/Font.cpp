/*
 * Loads a TrueType font, bakes its glyphs as distance fields into a one-channel atlas and lays
 * text out as textured quads. Text is decoded to code points, split into lines and then placed,
 * with GetGlyph baking whatever is not in the atlas yet. Glyph metrics are kept in baked pixels
 * and scaled to the requested size at the end. _codepoints and _lines are scratch shared by
 * MeasureWidth and Layout, so each call overwrites the last one's result. A font must be loaded
 * before glyphs are fetched; measuring and layout return 0 without one.
 */
#include "platform/render/Font.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

// Local to this file, so it cannot clash with other copies of stb in the same program.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace tl {

namespace {

constexpr int ATLAS_WIDTH = 1024;
constexpr int ATLAS_INITIAL_HEIGHT = 512;
constexpr int ATLAS_MAX_HEIGHT = 4096;
constexpr uint32_t REPLACEMENT = 0xFFFD;

// Decodes UTF-8; malformed sequences become U+FFFD so bad text still draws something.
void DecodeUtf8(std::string_view s, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        // The lead byte gives the number of continuation bytes, each adding six bits: C3 A9 starts
        // as 3 and becomes (3 << 6) | 0x29 = E9.
        if (c < 0x80)
            cp = c;
        else if ((c & 0xE0) == 0xC0)
            cp = c & 0x1F, extra = 1;
        else if ((c & 0xF0) == 0xE0)
            cp = c & 0x0F, extra = 2;
        else if ((c & 0xF8) == 0xF0)
            cp = c & 0x07, extra = 3;
        else
            extra = -1;
        // Also rejects a sequence cut off by the end of the text, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(s[i + k]);
            ok = (next & 0xC0) == 0x80;
            cp = (cp << 6) | (next & 0x3F);
        }
        // Skips only the bad lead byte, so a valid character right after it survives: E2 41 gives
        // U+FFFD and then 'A'.
        if (!ok) {
            out.push_back(REPLACEMENT);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
}

} // namespace

struct Font::Impl {
    // The font file's bytes; info points into them, so they must live as long as info and must not
    // be reallocated.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float bakeScale = 1.0f;                              // font units -> baked pixels
    float ascent = 0.0f, descent = 0.0f, lineGap = 0.0f; // font units
    float unitsPerEm = 1.0f;
};

// Atlas and packer start at the same size and must grow together, because packer positions are
// used directly as atlas pixels.
Font::Font() : _atlas(ATLAS_WIDTH, ATLAS_INITIAL_HEIGHT, 1), _packer(ATLAS_WIDTH, ATLAS_INITIAL_HEIGHT, 2) {}
Font::~Font() = default;

std::string Font::FindSystemFont(bool bold) {
    const char* file = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    for (const char* dir : {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/TTF/",
                            "/usr/share/fonts/dejavu/", "/usr/local/share/fonts/"}) {
        const std::string path = std::string(dir) + file;
        if (std::filesystem::exists(path)) return path;
    }
    // Not in a usual place: ask fontconfig.
    const char* cmd = bold ? "fc-match -f '%{file}' 'DejaVu Sans:bold' 2>/dev/null"
                           : "fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null";
    std::string found;
    // fc-match answers with the closest font it knows, so the file may be another family. If the
    // command fails, found stays empty and the function returns an empty string.
    if (FILE* pipe = popen(cmd, "r")) {
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe))
            found += buffer;
        pclose(pipe);
    }
    return std::filesystem::exists(found) ? found : std::string();
}

bool Font::LoadDefault(bool bold, std::string* error) {
    std::string path = FindSystemFont(bold);
    // A regular face is better than no text when the bold one is missing.
    if (path.empty() && bold) path = FindSystemFont(false);
    if (path.empty()) {
        if (error) *error = "no DejaVu Sans font found (install fonts-dejavu-core)";
        return false;
    }
    return LoadFile(path, error);
}

bool Font::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = fmt::format("{}: cannot open the font", path);
        return false;
    }
    // Filled on the side and moved into _impl only once the font has parsed, so a failed load
    // leaves the previous font and atlas in use.
    auto impl = std::make_unique<Impl>();
    impl->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const int offset = stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&impl->info, impl->data.data(), offset)) {
        if (error) *error = fmt::format("{}: not a TrueType font", path);
        return false;
    }
    impl->bakeScale = stbtt_ScaleForMappingEmToPixels(&impl->info, BAKE_SIZE);
    // The scale is baked pixels per font unit for an em of BAKE_SIZE, so dividing it back out
    // gives the units per em.
    impl->unitsPerEm = BAKE_SIZE / impl->bakeScale;
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &gap);
    impl->ascent = float(ascent);
    impl->descent = float(descent);
    impl->lineGap = float(gap);

    // Has to come before the baking below, which reads _impl. The atlas, packer and glyph tables
    // are reset with it, since old glyphs belong to the old font.
    _impl = std::move(impl);
    _atlas = Bitmap(ATLAS_WIDTH, ATLAS_INITIAL_HEIGHT, 1);
    _packer = RectPacker(ATLAS_WIDTH, ATLAS_INITIAL_HEIGHT, 2);
    _latin.assign(256, Glyph{});
    for (Glyph& g : _latin)
        g.index = -1; // not baked yet
    _others.clear();
    ++_atlasVersion;
    // Bake printable ASCII up front so a first frame of text does not stall; the rest of
    // Latin-1 and beyond comes on first use (a millisecond or two per glyph).
    for (uint32_t cp = 32; cp < 127; ++cp)
        GetGlyph(cp);
    return true;
}

float Font::Ascent(float pixelSize) const {
    return _impl ? _impl->ascent / _impl->unitsPerEm * pixelSize : 0.0f;
}

float Font::LineHeight(float pixelSize) const {
    if (!_impl) return 0.0f;
    // Descent is normally negative, so subtracting it adds height: 800, -200 and gap 100 at 1000
    // units per em make 22 pixels at size 20.
    return (_impl->ascent - _impl->descent + _impl->lineGap) / _impl->unitsPerEm * pixelSize;
}

// Bakes on first use and returns a reference into the table. SplitLines and Layout hold the
// previous glyph's address across further calls, so neither table may move its entries when
// another glyph is added.
const Font::Glyph& Font::GetGlyph(uint32_t cp) {
    if (cp < 256) {
        Glyph& g = _latin[cp];
        if (g.index < 0) Bake(cp, g);
        return g;
    }
    auto it = _others.find(cp);
    if (it == _others.end()) {
        it = _others.emplace(cp, Glyph{}).first;
        Bake(cp, it->second);
    }
    return it->second;
}

void Font::Bake(uint32_t cp, Glyph& g) {
    g.index = stbtt_FindGlyphIndex(&_impl->info, int(cp));
    // Index 0 means the font lacks the character. If it lacks U+FFFD too, the index stays 0, which
    // is the missing-glyph box. Either way the index is no longer negative, so a Latin-1 glyph is
    // not baked again.
    if (g.index == 0 && cp != REPLACEMENT && cp >= 32) {
        // Not in the font: draw the replacement character (or the font's missing-glyph box).
        const int fallback = stbtt_FindGlyphIndex(&_impl->info, int(REPLACEMENT));
        g.index = fallback;
    }
    int advance = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, g.index, &advance, &lsb);
    g.advance = float(advance) * _impl->bakeScale;
    if (cp < 32) g.advance = 0.0f; // control characters take no room
    g.hasBitmap = false;
    // Blank glyphs keep their advance but take no atlas space.
    if (cp <= 32 || stbtt_IsGlyphEmpty(&_impl->info, g.index)) return;

    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf =
        stbtt_GetGlyphSDF(&_impl->info, _impl->bakeScale, g.index, SDF_PADDING,
                          static_cast<unsigned char>(SDF_ON_EDGE), SDF_PIXEL_SCALE, &w, &h, &xoff, &yoff);
    if (!sdf) return;
    std::optional<glm::ivec2> at = _packer.Insert(w, h);
    // Doubles the height until the glyph fits, 512 to 1024 to 2048 to 4096. One that still does
    // not fit keeps its advance and draws nothing.
    while (!at && _atlas.Height() < ATLAS_MAX_HEIGHT) {
        _atlas.ResizeRows(_atlas.Height() * 2);
        _packer.GrowHeight(_atlas.Height());
        at = _packer.Insert(w, h);
        // Texture coordinates are fractions of the height: a glyph at row 256 moves from 0.5 to
        // 0.25 when 512 rows become 1024. The glyph being baked gets its own below, from the final
        // height.
        RefreshUvs();
    }
    if (at) {
        // Copied row by row because atlas rows are wider than the glyph's.
        for (int y = 0; y < h; ++y)
            std::memcpy(_atlas.Pixel(at->x, at->y + y), sdf + size_t(y) * w, size_t(w));
        g.hasBitmap = true;
        g.origin = *at;
        g.offset = {float(xoff), float(yoff)};
        g.size = {float(w), float(h)};
        const float aw = float(_atlas.Width());
        const float ah = float(_atlas.Height());
        g.uv = {at->x / aw, at->y / ah, (at->x + w) / aw, (at->y + h) / ah};
        ++_atlasVersion;
    }
    stbtt_FreeSDF(sdf, nullptr);
}

// Recomputes coordinates from the stored pixel origin and size, which growing does not change.
void Font::RefreshUvs() {
    const float aw = float(_atlas.Width());
    const float ah = float(_atlas.Height());
    auto refresh = [&](Glyph& g) {
        if (!g.hasBitmap) return;
        g.uv = {g.origin.x / aw, g.origin.y / ah, (g.origin.x + g.size.x) / aw, (g.origin.y + g.size.y) / ah};
    };
    for (Glyph& g : _latin)
        refresh(g);
    for (auto& [cp, g] : _others)
        refresh(g);
}

// In baked pixels, so callers scale it. It goes by glyph index, so a substituted character kerns
// as the glyph actually drawn.
float Font::Kerning(const Glyph& a, const Glyph& b) const {
    return float(stbtt_GetGlyphKernAdvance(&_impl->info, a.index, b.index)) * _impl->bakeScale;
}

void Font::SplitLines(float maxWidth, bool wrap) {
    // Works in baked pixels on _codepoints and bakes every glyph it meets, so the atlas is
    // final before any quad is written. A line's width leaves out its trailing spaces.
    _lines.clear();
    const size_t n = _codepoints.size();
    const float spaceAdvance = GetGlyph(' ').advance;
    size_t begin = 0;
    for (;;) {
        float width = 0.0f;
        float widthAtBreak = 0.0f;
        size_t breakAt = SIZE_MAX; // the last space of the line so far
        size_t end = n;
        size_t next = SIZE_MAX; // where the following line starts; none after the last line
        const Glyph* prev = nullptr;
        // With advances of 10, no kerning and maxWidth 50, "abc def" reaches 50 after d; e would
        // make 60, so the line ends at the space with width 30 and the next starts at d. Requiring
        // i > begin puts at least one character on each line, without which a very narrow width
        // would loop forever.
        for (size_t i = begin; i < n; ++i) {
            const uint32_t cp = _codepoints[i];
            if (cp == '\n') {
                end = i;
                next = i + 1;
                break;
            }
            const Glyph& g = GetGlyph(cp);
            const float kern = prev ? Kerning(*prev, g) : 0.0f;
            // A space never forces a break itself, so spaces may run past the edge; they are
            // trimmed below.
            if (cp == ' ') {
                breakAt = i;
                widthAtBreak = width;
            } else if (wrap && i > begin && width + kern + g.advance > maxWidth) {
                if (breakAt != SIZE_MAX) {
                    end = breakAt;
                    next = breakAt + 1;
                    width = widthAtBreak;
                } else { // one word longer than the line: break inside it
                    end = i;
                    next = i;
                }
                break;
            }
            width += kern + g.advance;
            prev = &g;
        }
        while (end > begin && _codepoints[end - 1] == ' ') {
            width -= spaceAdvance;
            --end;
        }
        // Runs at least once, even for empty text, so _lines is never empty, which Layout's line
        // count relies on. A trailing newline yields a final empty line.
        _lines.push_back({begin, end, std::max(width, 0.0f)});
        if (next == SIZE_MAX) return;
        begin = next;
    }
}

float Font::MeasureWidth(std::string_view utf8, float pixelSize) {
    if (!_impl) return 0.0f;
    DecodeUtf8(utf8, _codepoints);
    // Without wrapping the width limit is ignored; only newlines split the text.
    SplitLines(0.0f, false);
    float widest = 0.0f;
    for (const Line& l : _lines)
        widest = std::max(widest, l.width);
    return widest * pixelSize / BAKE_SIZE;
}

// Appends to out without clearing it and returns how many quads were added, which can be fewer
// than the characters.
size_t Font::Layout(const UiTextItem& item, std::vector<GlyphQuad>& out) {
    if (!_impl || item.text.empty() || item.pixelSize <= 0.0f) return 0;
    const float k = item.pixelSize / BAKE_SIZE; // baked pixels -> frame pixels
    DecodeUtf8(item.text, _codepoints);
    // Line splitting works in baked pixels, so the box is converted: at k = 0.5 a 200 pixel box
    // holds 400.
    SplitLines(item.rect.width / k, item.wrap);

    const float lineHeight = LineHeight(item.pixelSize) * item.lineSpacing;
    const float ascent = Ascent(item.pixelSize);
    // Line spacing applies between lines only: three lines of height 20 at spacing 1.5 take 2 * 30
    // + 20 = 80.
    const float blockHeight = lineHeight * float(_lines.size() - 1) + LineHeight(item.pixelSize);
    // Alignment values run row by row in threes: 5 gives column 2 and row 1, the right middle.
    const int align = static_cast<int>(item.align);
    const int column = align % 3; // 0 left, 1 centre, 2 right
    const int row = align / 3;    // 0 top, 1 middle, 2 bottom
    float top = item.rect.y;
    if (row == 1) top = item.rect.y + 0.5f * (item.rect.height - blockHeight);
    if (row == 2) top = item.rect.Bottom() - blockHeight;

    const size_t before = out.size();
    for (size_t li = 0; li < _lines.size(); ++li) {
        const Line& line = _lines[li];
        const float width = line.width * k;
        float pen = item.rect.x;
        if (column == 1) pen = item.rect.x + 0.5f * (item.rect.width - width);
        if (column == 2) pen = item.rect.Right() - width;
        // Whole-pixel baselines keep horizontal strokes sharp.
        const float baseline = std::round(top + ascent + lineHeight * float(li));
        const Glyph* prev = nullptr;
        for (size_t i = line.begin; i < line.end; ++i) {
            // Only a lookup by now, as SplitLines has baked each glyph of the line, so the
            // coordinates copied below cannot shift during this loop.
            const Glyph& g = GetGlyph(_codepoints[i]);
            if (prev) pen += Kerning(*prev, g) * k;
            // Glyphs without a bitmap, such as spaces, emit no quad but still move the pen.
            if (g.hasBitmap) {
                GlyphQuad q;
                q.rect = {pen + g.offset.x * k, baseline + g.offset.y * k, g.size.x * k, g.size.y * k};
                q.uv = g.uv;
                out.push_back(q);
            }
            pen += g.advance * k;
            prev = &g;
        }
    }
    return out.size() - before;
}

} // namespace tl
